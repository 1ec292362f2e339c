#pragma once

// The main form on a temporary database, logged in against a scripted application server that serves a
// picking and a requisition work list, with both screens registered.

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PickingFixture.h"
#include "core/db/LocalSchema.h"
#include "picking/ListasSeparacao.h"
#include "picking/TFrmSeparacao.h"
#include "shell/ListaLinhas.h"
#include "shell/MenuScreens.h"
#include "shell/ShellFixture.h"
#include "shell/TFPrincipal.h"
#include "support/Leituras.h"
#include "support/ScreenTexts.h"
#include "support/ServerFixture.h"
#include "support/Touch.h"
#include "support/Wait.h"

namespace pickingtest {

// The server's storage address of the dock (ENDERECOARMAZEM), under its barcode.
inline json enderecoDaDoca(const std::string& codbarras)
{
    return {
        {"CODEND", 88},   {"DESCRENDRESUMIDA", "RUA A - 01"}, {"ANALITICO", "S"},       {"TIPO", "E"}, {"ATIVO", "S"},
        {"CODENDPAI", 8}, {"DESCRENDRESUMIDAPAI", "RUA A"},   {"CODBARRAS", codbarras}, {"CODEMP", 3}, {"CODLOCAL", 1}};
}

inline json parametroEnderecamento(int modo)
{
    return {{"CHAVE", "UTILIZAENDERECAMENTO"},
            {"DESCRICAO", "Modo de endereçamento"},
            {"TIPO", "C"},
            {"LOGICO", "N"},
            {"INTEIRO", modo},
            {"DATA", ""},
            {"TEXTO", "NÃO UTILIZA\nUTILIZA\nUTILIZA AGRUPADO POR CLIENTE x PRODUTO"},
            {"PARAMTEXTO", ""},
            {"ORDEMAPRESENTA", 1}};
}

// One of the two screens and the line of it the fixture's rows seed.
struct TelaVariante {
    const char* nome;
    MenuEntry entrada;
    const picking::DefinicaoSeparacao* def;
    int nunota;  // the line opened: an order without a load, or a requisition
};

inline const TelaVariante kTelaSeparacao{"separação", MenuEntry::Separacao, &picking::kSeparacao, 7002};
inline const TelaVariante kTelaRequisicao{"requisição", MenuEntry::AtendeRequisicao, &picking::kRequisicao, 41};

struct TelaSeparacao : testsupport::Shell {
    // modoEnderecamento: the chosen line of UTILIZAENDERECAMENTO (2: grouped by customer and product).
    explicit TelaSeparacao(int modoEnderecamento = 1)
    {
        using testsupport::ScriptedReply;
        server.onGet("PARAMETERS", ScriptedReply::rows(json::array({parametroEnderecamento(modoEnderecamento)})));
        server.onGet("SEPARACAOCAB",
                     ScriptedReply::rows({cabSeparacao(500, 9001, "1", {{"SEQCARGA", 2}}),
                                          cabSeparacao(500, 9002, "1", {{"SEQCARGA", 1}, {"NOMEPARC", "EMPÓRIO SUL"}}),
                                          cabSeparacao(0, 7002, "2", {{"NOMEPARC", "PADARIA CENTRAL"}})}));
        server.onGet("ATENDEREQUISICAOCAB", ScriptedReply::rows({cabRequisicao(41, "1"), cabRequisicao(42, "1")}));
        server.onGet("SEPARACAOITE", ScriptedReply::rows({item(picking::kSeparacao, 0, 7002, 10, "ARROZ", 12.5),
                                                          item(picking::kSeparacao, 0, 7002, 20, "FEIJÃO", 3)}));
        server.onGet("ATENDEREQUISICAOITE",
                     ScriptedReply::rows(json::array({item(picking::kRequisicao, 0, 41, 30, "LUVA", 12.5)})));
        server.onGet("ARMAZENAGEMENDXPALLET", ScriptedReply::rows({enderecoPallet(10, "", "P0001", "A1", 6, 7002),
                                                                   enderecoPallet(30, "", "P0002", "B2", 8, 41)}));
        server.onGet("SEPARACAOITENSSEPARADOS", ScriptedReply::rows());
    }

    ~TelaSeparacao()
    {
        form.reset();
        TMenuScreens::Clear();
    }

    // Enrolled, started in a 480 x 800 window and logged in as MARIA, on the menu.
    void start()
    {
        entra(QSize(480, 800));
        RegistraTelasSeparacao();
        server.clearRequests();
    }

    TFrmSeparacaoComum* tela() { return qobject_cast<TFrmSeparacaoComum*>(form->TelaAtiva()); }

    // Opens the screen of the entry and waits for its work list.
    bool abre(MenuEntry entry)
    {
        form->AbrirEntrada(entry);
        return tela() && espera();
    }

    bool ocioso()
    {
        TFrmSeparacaoComum* t = tela();
        return !t || (!t->Worker().running() &&
                      !t->findChild<QTimer*>(QStringLiteral("TimerOCPedidoDisponivel"))->isActive());
    }
    bool espera()
    {
        return testsupport::waitUntil([this] { return ocioso(); });
    }

    // A control of the screen shown (a kept screen, hidden, has controls of the same names), else of the form.
    template <class W = QWidget> W* child(const char* name)
    {
        if (TFrmSeparacaoComum* t = tela())
            if (W* w = t->findChild<W*>(QString::fromUtf8(name)))
                return w;
        return form->findChild<W*>(QString::fromUtf8(name));
    }

    QString pagina() { return child<QStackedWidget>("TbcSeparacao")->currentWidget()->objectName(); }
    listas::TListaLinhas* lista(const char* name) { return child<listas::TListaLinhas>(name); }

    std::vector<QString> linhas(const char* name)
    {
        std::vector<QString> out;
        auto* l = lista(name);
        for (int r = 0; l && r < l->model()->rowCount(); ++r)
            out.push_back(l->model()->index(r, 0).data(Qt::AccessibleTextRole).toString());
        return out;
    }
    json tagString(const char* name, int row)
    {
        return json::parse(lista(name)->model()->index(row, 0).data(picking::TagStringRole).toString().toStdString());
    }
    int linhaCom(const char* name, const char* key, int value)
    {
        for (int r = 0; r < lista(name)->model()->rowCount(); ++r)
            if (tagString(name, r)[key] == value)
                return r;
        return -1;
    }

    // Taps a row at a point of the row (its centre by default) once nothing covers it.
    bool tocaLinha(const char* name, int row, QPoint ponto = {-1, -1})
    {
        return testsupport::tocaLinhaDaLista(form.get(), lista(name), row, ponto);
    }

    bool toca(const char* name) { return testsupport::tocaQuandoLivre(child(name)) && espera(); }
};

}  // namespace pickingtest
