// The classifier on its own clock: a table of key sequences (reads of every length and pace, pauses inside
// them, jitter at their start, doubled characters queued as repeats, a clock that goes back, a hand's typing
// rolled or not, a key held down, reads that stop before their Enter and their late rest) and what it says of
// each key. Then the key rules the reader feeds it with.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include <map>
#include <string>
#include <vector>

#include "shell/ClassificadorLeitura.h"
#include "shell/TeclasDeLeitura.h"

namespace tabela_do_classificador {

using C = TClassificadorLeitura;

struct Passo {
    C::Tipo tipo = C::Tipo::Caractere;
    std::uint64_t antes = 5;  // ms after the key before (the first key: after a quiet moment)
    int codigo = 'X';
    bool repeticao = false;
    bool semTempo = false;
};

// What came of a sequence: the reads handed on, the reads refused, the characters typed (that went to their
// field and stayed), the keys dropped.
struct Resultado {
    std::vector<std::string> lidas;
    int recusadas = 0;
    std::string digitado;
    int descartadas = 0;
    int emTab = 0;
    bool operator==(const Resultado&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Resultado& r)
{
    os << "lidas {";
    for (const auto& l : r.lidas)
        os << '"' << l << "\" ";
    return os << "} recusadas " << r.recusadas << " digitado \"" << r.digitado << "\" descartadas " << r.descartadas;
}

// Runs the keys, then the reader's pause without keys.
Resultado roda(const std::vector<Passo>& passos, int intervalo = C::kIntervaloMs)
{
    C c(intervalo);
    Resultado r;
    std::string corrida;  // the characters of the run open, typed into the field until a read takes them back
    std::uint64_t t = 1'000'000;
    const auto fim = [&](C::Fim f) {
        if (f == C::Fim::Recusada)
            ++r.recusadas;
        if (f == C::Fim::EmTab)
            ++r.emTab;
        if (f != C::Fim::Nenhum) {
            if (f == C::Fim::DaMao)
                r.digitado += corrida;
            corrida.clear();
        }
    };
    for (const Passo& p : passos) {
        t += p.antes;
        const C::Decisao d = c.Pressao({p.tipo, p.codigo, p.semTempo ? 0 : t, p.repeticao});
        fim(d.anterior);
        if (d.abre) {
            r.digitado += corrida;
            corrida.clear();
        }
        const char ch = p.tipo == C::Tipo::Enter ? '\n' : static_cast<char>(p.codigo);
        switch (d.acao) {
        case C::Acao::Descarta:
            ++r.descartadas;
            break;
        case C::Acao::EntregaLeitura:
            r.lidas.push_back(corrida);
            corrida.clear();
            break;
        case C::Acao::Entrega:
            if (p.tipo == C::Tipo::Outra || p.tipo == C::Tipo::Tab)
                break;
            if (c.Aguardando())
                corrida += ch;
            else
                r.digitado += corrida + ch, corrida.clear();
            break;
        }
    }
    fim(c.Silencio());
    r.digitado += corrida;
    return r;
}

std::vector<Passo> teclas(const std::string& texto, std::uint64_t ritmo, bool enter = true)
{
    std::vector<Passo> v;
    for (char ch : texto)
        v.push_back({C::Tipo::Caractere, ritmo, ch});
    if (enter)
        v.push_back({C::Tipo::Enter, ritmo, '\r'});
    return v;
}

// The keys with the gap before the key at `onde` (0-based, the Enter counted) set to `ms`.
std::vector<Passo> comPausa(std::vector<Passo> v, std::size_t onde, std::uint64_t ms)
{
    v.at(onde).antes = ms;
    return v;
}

std::vector<Passo> mais(std::vector<Passo> a, const std::vector<Passo>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A doubled character's second press (and so the press after the release of the first) flagged as a repeat,
// as the window system flags the keys that waited in its queue.
std::vector<Passo> repetidasNaFila(std::vector<Passo> v)
{
    for (std::size_t i = 1; i < v.size(); ++i)
        if (v[i].codigo == v[i - 1].codigo)
            v[i].repeticao = true;
    return v;
}

struct Caso {
    std::string nome;
    std::vector<Passo> passos;
    Resultado esperado;
    int intervalo = C::kIntervaloMs;
};

const std::string c13 = "7891000100700";

std::vector<Caso> casos()
{
    std::vector<Caso> v;
    // Reads of every length at every pace the setting allows.
    for (std::size_t n : {2u, 5u, 13u, 40u, 300u, 400u})
        for (std::uint64_t ritmo : {1u, 5u, 21u, 34u}) {
            const std::string codigo = std::string(n, '7').replace(0, 1, "9");
            v.push_back({"leitura de " + std::to_string(n) + " a " + std::to_string(ritmo) + " ms",
                         teclas(codigo, ritmo),
                         {{codigo}, 0, "", 0}});
        }
    v.push_back({"60 ms com o ritmo de 90", teclas(c13, 60), {{c13}, 0, "", 0}, 90});
    v.push_back({"42 ms com o ritmo de 60", teclas("90060", 42), {{"90060"}, 0, "", 0}, 60});
    v.push_back({"60 ms com o ritmo de 35: mão", teclas(c13, 60), {{}, 0, c13 + "\n", 0}});
    // Once a read has begun at the pace, a pause shorter than the limit keeps it whole; jitter under the
    // parting gap at its start too.
    for (std::size_t onde : {3u, 7u, 12u, 13u})
        v.push_back({"pausa de 399 ms antes da tecla " + std::to_string(onde + 1),
                     comPausa(teclas(c13, 5), onde, 399),
                     {{c13}, 0, "", 0}});
    v.push_back({"oscilação abaixo da separação nas primeiras teclas",
                 comPausa(comPausa(teclas(c13, 5), 1, 40), 2, 49),
                 {{c13}, 0, "", 0}});
    v.push_back({"duas pausas", comPausa(comPausa(teclas(c13, 5), 4, 120), 9, 300), {{c13}, 0, "", 0}});
    // Before it has begun, a gap of the parting length or more leaves the keys before it where they were
    // typed and opens the read at the next key.
    v.push_back({"pausa antes da segunda tecla", comPausa(teclas(c13, 5), 1, 399), {{c13.substr(1)}, 0, "7", 0}});
    v.push_back({"pausa antes da terceira tecla", comPausa(teclas(c13, 5), 2, 50), {{c13.substr(2)}, 0, "78", 0}});
    v.push_back({"oscilação nas primeiras teclas",
                 comPausa(comPausa(comPausa(teclas(c13, 5), 1, 60), 2, 150), 3, 300),
                 {{c13.substr(3)}, 0, "789", 0}});
    // Doubled characters queued come flagged as repeats: a key like any other.
    v.push_back({"dígitos dobrados marcados como repetição", repetidasNaFila(teclas(c13, 1)), {{c13}, 0, "", 0}});
    v.push_back({"dez zeros marcados como repetição",
                 repetidasNaFila(teclas("7000000000001", 5)),
                 {{"7000000000001"}, 0, "", 0}});
    // A clock that goes back is no time passed: the read stays whole.
    {
        auto t = teclas(c13, 5);
        t[6].antes = static_cast<std::uint64_t>(-50);
        v.push_back({"relógio que volta", t, {{c13}, 0, "", 0}});
    }
    // Two reads 0.1 s apart, and a read right after a hand's Enter left a quiet moment.
    v.push_back({"duas leituras a 0,1 s",
                 mais(teclas(c13, 5), comPausa(teclas("90060", 5), 0, 100)),
                 {{c13, "90060"}, 0, "", 0}});
    // A hand: key by key, rolled keys, a key held down.
    v.push_back({"mão a 150 ms", teclas("123", 150, false), {{}, 0, "123", 0}});
    v.push_back({"mão a 150 ms com Enter", teclas("123", 150), {{}, 0, "123\n", 0}});
    v.push_back({"mão com a tecla e o Enter rolados", comPausa(teclas("5", 20), 0, 150), {{}, 0, "5\n", 0}});
    v.push_back({"mão com duas teclas roladas", teclas("12", 15, false), {{}, 0, "12", 0}});
    v.push_back({"trinca rolada depois de teclas lentas, com Enter",
                 mais(teclas("abc", 150, false), comPausa(teclas("def", 15), 0, 150)),
                 {{}, 0, "abcdef\n", 0}});
    v.push_back({"trinca rolada depois de teclas lentas, sem Enter",
                 mais(teclas("abc", 150, false), comPausa(teclas("def", 15, false), 0, 150)),
                 {{}, 0, "abcdef", 0}});
    v.push_back({"trinca rolada 60 ms depois de uma tecla",
                 mais(teclas("a", 150, false), comPausa(teclas("123", 10), 0, 60)),
                 {{}, 0, "a123\n", 0}});
    v.push_back({"uma tecla e duas roladas com Enter, dentro da digitação",
                 mais(teclas("x", 150, false), comPausa(teclas("12", 20), 0, 150)),
                 {{}, 0, "x12\n", 0}});
    v.push_back({"digitação depois de uma mão que terminou no Enter",
                 mais(teclas("7", 150), teclas("123", 10)),
                 {{}, 0, "7\n123\n", 0}});
    {
        std::vector<Passo> t{{C::Tipo::Caractere, 150, '5'}, {C::Tipo::Caractere, 500, '5', true}};
        for (int i = 0; i < 4; ++i)
            t.push_back({C::Tipo::Caractere, 30, '5', true});
        v.push_back({"tecla mantida", t, {{}, 0, "555555", 0}});
    }
    // A read that stops before its Enter is refused whole; its rest, less than a pause later, goes with it.
    v.push_back({"leitura sem Enter", teclas(c13, 5, false), {{}, 1, "", 0}});
    // The rest of a read cut by a pause is dropped up to its Enter while it comes less than kCaudaMs after
    // the head; a read made again after the refusal is taken.
    for (std::uint64_t pausa : {400u, 420u, 599u})
        v.push_back({"leitura cortada por uma pausa de " + std::to_string(pausa) + " ms e seu resto",
                     comPausa(teclas(c13, 5), 7, pausa),
                     {{}, 1, "", 7}});
    v.push_back({"leitura cortada e lida de novo depois da recusa",
                 mais(teclas(c13.substr(0, 7), 5, false), comPausa(teclas(c13, 5), 0, 700)),
                 {{c13}, 1, "", 0}});
    v.push_back({"leitura cortada por outra tecla",
                 mais(mais(teclas("7891000", 5, false), {{C::Tipo::Outra, 5, 0x01000003}}), teclas("100700", 5)),
                 {{}, 1, "", 7}});
    v.push_back(
        {"tecla sem tempo no meio da leitura",
         mais(mais(teclas("7891000", 5, false), {{C::Tipo::Caractere, 5, '1', false, true}}), teclas("00700", 5)),
         {{}, 1, "1", 6}});
    // A read inside a hand's typing: after a key, an Enter, a BackSpace or a key held down, 50 to 350 ms
    // before it, the read is whole and what the hand typed stays typed. A second and a third read of a burst
    // are reads too.
    const std::vector<std::pair<std::string, std::vector<Passo>>> daMao{
        {"tecla", teclas("5", 150, false)},
        {"Enter", teclas("5", 150)},
        {"BackSpace", {{C::Tipo::Outra, 150, 0x01000003}}},
        {"tecla mantida", repetidasNaFila({{C::Tipo::Caractere, 150, '5'},
                                           {C::Tipo::Caractere, 500, '5'},
                                           {C::Tipo::Caractere, 30, '5'},
                                           {C::Tipo::Caractere, 30, '5'}})},
    };
    const std::map<std::string, std::string> digitadoDaMao{
        {"tecla", "5"}, {"Enter", "5\n"}, {"BackSpace", ""}, {"tecla mantida", "5555"}};
    for (const auto& [nome, antes] : daMao)
        for (std::uint64_t ms : {50u, 150u, 250u, 350u}) {
            v.push_back({"leitura " + std::to_string(ms) + " ms depois de " + nome,
                         mais(antes, comPausa(teclas(c13, 5), 0, ms)),
                         {{c13}, 0, digitadoDaMao.at(nome), 0}});
            v.push_back({"rajada de três leituras " + std::to_string(ms) + " ms depois de " + nome,
                         mais(mais(mais(antes, comPausa(teclas(c13, 5), 0, ms)), comPausa(teclas("90060", 5), 0, 100)),
                              comPausa(teclas(c13, 30), 0, 100)),
                         {{c13, "90060", c13}, 0, digitadoDaMao.at(nome), 0}});
        }
    v.push_back({"código de 4 caracteres dentro da digitação",
                 mais(teclas("5", 150, false), comPausa(teclas("1234", 5), 0, 100)),
                 {{"1234"}, 0, "5", 0}});
    v.push_back({"tecla da mão 20 ms antes da leitura (nenhuma mão chega ao gatilho tão cedo)",
                 mais(teclas("5", 150, false), comPausa(teclas(c13, 5), 0, 20)),
                 {{"5" + c13}, 0, "", 0}});
    // The ends of a read: CR+LF, Tab.
    {
        const auto crlf = mais(teclas(c13, 5), {{C::Tipo::Enter, 5, '\n'}});
        v.push_back({"leitura terminada em CR+LF", crlf, {{c13}, 0, "", 1}});
        v.push_back({"duas leituras terminadas em CR+LF a 0,35 s",
                     mais(crlf, comPausa(mais(teclas(c13, 5), {{C::Tipo::Enter, 5, '\n'}}), 0, 350)),
                     {{c13, c13}, 0, "", 2}});
        v.push_back({"Enter da mão depois de uma leitura",
                     mais(teclas(c13, 5), {{C::Tipo::Enter, 200, '\r'}}),
                     {{c13}, 0, "\n", 0}});
    }
    v.push_back(
        {"leitura terminada em Tab", mais(teclas(c13, 5, false), {{C::Tipo::Tab, 5, '\t'}}), {{}, 0, "", 1, 1}});
    v.push_back({"Tab da mão", mais(teclas("12", 150, false), {{C::Tipo::Tab, 150, '\t'}}), {{}, 0, "12", 0}});
    return v;
}

TEST(ClassificadorLeitura, TellsReadsFromAHandsTypingByTheKeysOwnClock)
{
    for (const Caso& c : casos()) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(roda(c.passos, c.intervalo), c.esperado);
    }
}

TEST(ClassificadorLeitura, TheRestOfAReadRefusedByTheReadersClockIsDroppedUpToItsEnter)
{
    // The reader's clock ran out while the rest of the read was still on its way (the keys' clock shows no
    // pause): the rest and its Enter are the refused read's; the next read after a quiet moment is taken.
    C c;
    std::uint64_t t = 5'000;
    for (char ch : std::string("7891000"))
        c.Pressao({C::Tipo::Caractere, ch, t += 5, false});
    EXPECT_EQ(c.Silencio(), C::Fim::Recusada);
    EXPECT_EQ(c.estado(), C::Estado::Cauda);
    for (char ch : std::string("100700"))
        EXPECT_EQ(c.Pressao({C::Tipo::Caractere, ch, t += 5, false}).acao, C::Acao::Descarta);
    EXPECT_EQ(c.Pressao({C::Tipo::Enter, '\r', t += 5, false}).acao, C::Acao::Descarta);
    EXPECT_EQ(c.estado(), C::Estado::Sossego);
    C::Decisao d;
    for (char ch : std::string("90060"))
        d = c.Pressao({C::Tipo::Caractere, ch, t += 5, false});
    EXPECT_EQ(c.Pressao({C::Tipo::Enter, '\r', t += 5, false}).acao, C::Acao::EntregaLeitura);
    // A hand's run the reader's clock ended stays typed; the next key inside the pause opens a run inside the
    // hand's typing, which its own keys alone may take back.
    EXPECT_EQ(c.Pressao({C::Tipo::Caractere, '3', t += 2'000, false}).abre, true);
    EXPECT_EQ(c.Silencio(), C::Fim::DaMao);
    const C::Decisao quatro = c.Pressao({C::Tipo::Caractere, '4', t += 150, false});
    EXPECT_TRUE(quatro.abre);
    EXPECT_EQ(quatro.anterior, C::Fim::Nenhum);
    EXPECT_EQ(c.Silencio(), C::Fim::DaMao);
}

TEST(TeclasDeLeitura, TheKeyRulesTheReaderFeedsTheClassifierWith)
{
    struct K {
        int codigo;
        const char* texto;
        Qt::KeyboardModifiers mods;
        bool deLeitura, enter, modificadora;
    };
    const std::vector<K> ks{
        {Qt::Key_7, "7", Qt::NoModifier, true, false, false},
        {Qt::Key_A, "A", Qt::ShiftModifier, true, false, false},
        {Qt::Key_Space, " ", Qt::NoModifier, true, false, false},
        {Qt::Key_Return, "\r", Qt::NoModifier, true, true, false},
        {Qt::Key_Enter, "", Qt::KeypadModifier, true, true, false},
        {Qt::Key_J, "\n", Qt::NoModifier, true, true, false},
        {Qt::Key_A, "a", Qt::ControlModifier, false, false, false},
        {Qt::Key_Backspace, "\b", Qt::NoModifier, false, false, false},
        {Qt::Key_Tab, "\t", Qt::NoModifier, false, false, false},
        {Qt::Key_Shift, "", Qt::ShiftModifier, false, false, true},
        {Qt::Key_Dead_Acute, "", Qt::NoModifier, false, false, true},
        {Qt::Key_Multi_key, "", Qt::NoModifier, false, false, true},
        {0, "", Qt::NoModifier, false, false, true},
        {0, "Ç", Qt::NoModifier, true, false, false},
    };
    for (const K& k : ks) {
        SCOPED_TRACE(k.codigo);
        const QKeyEvent e(QEvent::KeyPress, k.codigo, k.mods, QString::fromUtf8(k.texto));
        EXPECT_EQ(teclas::DeLeitura(&e), k.deLeitura);
        EXPECT_EQ(teclas::Enter(&e), k.enter);
        EXPECT_EQ(teclas::Modificadora(&e), k.modificadora);
    }
    for (const auto& [mods, tab] : std::vector<std::pair<Qt::KeyboardModifiers, bool>>{
             {Qt::NoModifier, true}, {Qt::ShiftModifier, false}, {Qt::ControlModifier, false}}) {
        const QKeyEvent e(QEvent::KeyPress, Qt::Key_Tab, mods, QStringLiteral("\t"));
        EXPECT_EQ(teclas::Tab(&e), tab);
    }
    for (const auto& [valor, ms] : std::vector<std::pair<const char*, int>>{
             {"50", 50}, {" 10 ", 10}, {"90", 90}, {"9", 35}, {"91", 35}, {"", 35}, {"abc", 35}, {"40ms", 35}}) {
        EXPECT_EQ(teclas::IntervaloDoValor(QString::fromUtf8(valor)), ms) << valor;
    }
}

}  // namespace tabela_do_classificador
