/*
 * Turns libcurl result codes into AppError values with two layers: a Portuguese text for the
 * operator, and a detail with the number and libcurl's own wording. CurlFailure takes the first
 * layer from CurlFailureText, which looks the code up in a constant table and falls back to a
 * numbered sentence. CurlMultiFailure does without the table, because CURLMcode is a separate
 * enumeration whose numbers mean other things. The functions return the error; raising it is left
 * to the caller.
 */
#include "core/server/CurlFailure.h"


namespace {

struct Entry {
    CURLcode code;
    const char* text;
};

// Shared by the codes for FTP replies outside the expected exchange; the detail built by
// CurlFailure still tells them apart by number.
constexpr const char* kFtpReply = "O servidor de arquivos respondeu fora do esperado.";
constexpr const char* kSecure = "A conexão segura com o servidor falhou.";
// Covers codes such as an unknown option or a bad argument, which come from how the program uses
// libcurl and not from the network or the server.
constexpr const char* kInternal = "Falha interna do cliente de comunicação.";

// Codes of protocols the program never speaks (LDAP, TFTP, RTSP, SSH, …) fall to the text of their number.
constexpr Entry kTexts[] = {
    {CURLE_UNSUPPORTED_PROTOCOL, "O endereço usa um protocolo que o cliente não aceita."},
    {CURLE_FAILED_INIT, "Não foi possível iniciar a comunicação com o servidor."},
    {CURLE_URL_MALFORMAT, "O endereço do servidor é inválido."},
    {CURLE_NOT_BUILT_IN, kInternal},
    {CURLE_COULDNT_RESOLVE_PROXY, "O nome do proxy não foi encontrado."},
    {CURLE_COULDNT_RESOLVE_HOST, "O nome do servidor não foi encontrado."},
    {CURLE_COULDNT_CONNECT, "Não foi possível conectar ao servidor: a conexão foi recusada ou o servidor não pôde ser "
                            "alcançado."},
    {CURLE_WEIRD_SERVER_REPLY, "O servidor respondeu algo que não é uma resposta HTTP válida."},
    {CURLE_REMOTE_ACCESS_DENIED, "O servidor recusou o acesso."},
    {CURLE_FTP_ACCEPT_FAILED, kFtpReply},
    {CURLE_FTP_WEIRD_PASS_REPLY, kFtpReply},
    {CURLE_FTP_ACCEPT_TIMEOUT, "O servidor de arquivos não abriu a conexão de dados a tempo."},
    {CURLE_FTP_WEIRD_PASV_REPLY, kFtpReply},
    {CURLE_FTP_WEIRD_227_FORMAT, kFtpReply},
    {CURLE_FTP_CANT_GET_HOST, "Não foi possível abrir a conexão de dados com o servidor de arquivos."},
    {CURLE_HTTP2, "Falha no protocolo HTTP/2 com o servidor."},
    {CURLE_FTP_COULDNT_SET_TYPE, kFtpReply},
    {CURLE_PARTIAL_FILE, "A resposta do servidor veio cortada: a conexão fechou antes do fim."},
    {CURLE_FTP_COULDNT_RETR_FILE, "O servidor de arquivos não entregou o arquivo."},
    {CURLE_QUOTE_ERROR, kFtpReply},
    {CURLE_HTTP_RETURNED_ERROR, "O servidor respondeu com um erro."},
    {CURLE_WRITE_ERROR, "A resposta do servidor não pôde ser guardada."},
    {CURLE_UPLOAD_FAILED, "O servidor não aceitou o envio."},
    {CURLE_READ_ERROR, "Os dados do envio não puderam ser lidos."},
    {CURLE_OUT_OF_MEMORY, "Sem memória para a comunicação com o servidor."},
    {CURLE_OPERATION_TIMEDOUT, "O servidor não respondeu no tempo esperado."},
    {CURLE_FTP_PORT_FAILED, kFtpReply},
    {CURLE_FTP_COULDNT_USE_REST, kFtpReply},
    {CURLE_RANGE_ERROR, "O servidor não atendeu ao pedido de parte do arquivo."},
    {CURLE_HTTP_POST_ERROR, "O envio ao servidor falhou."},
    {CURLE_SSL_CONNECT_ERROR, kSecure},
    {CURLE_BAD_DOWNLOAD_RESUME, "Não foi possível continuar o download de onde parou."},
    {CURLE_FILE_COULDNT_READ_FILE, "O arquivo não pôde ser lido."},
    {CURLE_ABORTED_BY_CALLBACK, "A comunicação com o servidor foi interrompida."},
    {CURLE_BAD_FUNCTION_ARGUMENT, kInternal},
    {CURLE_INTERFACE_FAILED, "A interface de rede pedida não pôde ser usada."},
    {CURLE_TOO_MANY_REDIRECTS, "O servidor redirecionou a requisição vezes demais."},
    {CURLE_UNKNOWN_OPTION, kInternal},
    {CURLE_SETOPT_OPTION_SYNTAX, kInternal},
    {CURLE_GOT_NOTHING, "O servidor fechou a conexão sem responder."},
    {CURLE_SSL_ENGINE_NOTFOUND, kSecure},
    {CURLE_SSL_ENGINE_SETFAILED, kSecure},
    {CURLE_SEND_ERROR, "A conexão com o servidor caiu durante o envio."},
    {CURLE_RECV_ERROR, "A conexão com o servidor caiu durante a resposta."},
    {CURLE_SSL_CERTPROBLEM, kSecure},
    {CURLE_SSL_CIPHER, kSecure},
    {CURLE_PEER_FAILED_VERIFICATION, "O certificado do servidor não foi aceito."},
    {CURLE_BAD_CONTENT_ENCODING, "A resposta compactada do servidor não pôde ser descompactada."},
    {CURLE_FILESIZE_EXCEEDED, "O arquivo é maior do que o permitido."},
    {CURLE_USE_SSL_FAILED, kSecure},
    {CURLE_SEND_FAIL_REWIND, "O envio precisou ser repetido e não pôde ser."},
    {CURLE_SSL_ENGINE_INITFAILED, kSecure},
    {CURLE_LOGIN_DENIED, "O servidor recusou o usuário ou a senha."},
    {CURLE_REMOTE_DISK_FULL, "O servidor está sem espaço em disco."},
    {CURLE_REMOTE_FILE_EXISTS, "O arquivo já existe no servidor."},
    {CURLE_SSL_CACERT_BADFILE, kSecure},
    {CURLE_REMOTE_FILE_NOT_FOUND, "O arquivo não foi encontrado no servidor."},
    {CURLE_SSL_SHUTDOWN_FAILED, kSecure},
    {CURLE_AGAIN, "A conexão com o servidor não estava pronta."},
    {CURLE_SSL_CRL_BADFILE, kSecure},
    {CURLE_SSL_ISSUER_ERROR, "O certificado do servidor não foi aceito."},
    {CURLE_FTP_PRET_FAILED, kFtpReply},
    {CURLE_FTP_BAD_FILE_LIST, kFtpReply},
    {CURLE_CHUNK_FAILED, "A resposta do servidor não pôde ser guardada."},
    {CURLE_NO_CONNECTION_AVAILABLE, "Nenhuma conexão com o servidor estava disponível."},
    {CURLE_SSL_PINNEDPUBKEYNOTMATCH, "O certificado do servidor não foi aceito."},
    {CURLE_SSL_INVALIDCERTSTATUS, "O certificado do servidor não foi aceito."},
    {CURLE_HTTP2_STREAM, "Falha no protocolo HTTP/2 com o servidor."},
    {CURLE_RECURSIVE_API_CALL, kInternal},
    {CURLE_AUTH_ERROR, "A autenticação com o servidor falhou."},
    {CURLE_HTTP3, "Falha no protocolo HTTP/3 com o servidor."},
    {CURLE_QUIC_CONNECT_ERROR, kSecure},
    {CURLE_PROXY, "O proxy recusou a conexão."},
    {CURLE_SSL_CLIENTCERT, "O servidor pediu um certificado do coletor."},
    {CURLE_UNRECOVERABLE_POLL, "Falha interna ao aguardar a rede."},
};

}  // namespace

std::string CurlFailureText(CURLcode code)
{
    // The first match wins, so the entries need no order, but a second entry for the same code
    // would never be reached.
    for (const Entry& e : kTexts)
        if (e.code == code)
            return e.text;
    // CURLE_LDAP_CANNOT_BIND, number 38, has no entry and gives "Falha na comunicação com o
    // servidor (erro 38)." CURLE_OK has none either and would read as "erro 0", so the code passed
    // should be that of a failed transfer.
    return "Falha na comunicação com o servidor (erro " + std::to_string(static_cast<int>(code)) + ").";
}

AppError CurlFailure(CURLcode code, const char* libraryText)
{
    // libcurl can fail without writing to the error buffer, so an empty buffer counts like a null
    // pointer and the generic text of the code stands in. The words are copied into a string,
    // which no longer depends on the owner of the buffer.
    std::string detail = libraryText && libraryText[0] ? libraryText : curl_easy_strerror(code);
    // With code 28 and an empty buffer the operator reads that the server did not answer in the
    // expected time, and the detail is "libcurl 28: Timeout was reached".
    return AppError(CurlFailureText(code), "libcurl " + std::to_string(static_cast<int>(code)) + ": " + detail);
}

AppError CurlMultiFailure(CURLMcode code)
{
    // Out of memory is the one multi code with its own text. The others, such as a bad handle,
    // read as an internal failure and differ only in the detail.
    const std::string text = code == CURLM_OUT_OF_MEMORY ? "Sem memória para a comunicação com o servidor."
                                                         : "Falha interna ao aguardar a rede.";
    // The word "multi" in the detail keeps the two number spaces apart: 3 is a malformed URL for
    // an easy transfer and out of memory here.
    return AppError(text, std::string("libcurl multi ") + std::to_string(static_cast<int>(code)) + ": " +
                              curl_multi_strerror(code));
}
