#pragma once

#include <cstdint>

// Tells a scanner's read from a hand's typing, key by key, on the keys' own clock (the time the window
// system stamped on each key, never the time the program got to it). Plain C++: the reader (TLeitor) feeds
// it every key press and tells it when no key came for a pause; it says what to do with each key.
//
// The rules, in one place:
// - A read is a run of keys at the scanner's pace that ends in Enter, wherever it starts: after a quiet
//   moment (no key in the kPausaMs before it by the keys' clock), after a read's end, as the first key, or
//   inside a hand's typing. Every key of a run goes to its target at once; only the run's own keys are taken
//   back when it proves a read.
// - A run is a scanner's read when it kept the pace: three keys in a row (its Enter counted) less than the
//   pace apart, and more than twice as many gaps at the pace as slower ones (a hand rolls two or three keys
//   at most). A run that opens inside a hand's typing (less than a pause after a hand's key, Enter, BackSpace
//   or held key) must also hold at least kMinimoNaDigitacao characters: no hand rolls four keys and an Enter
//   each less than the pace apart, while every code a scanner reads there is at least that long.
// - A read begins at the pace: until its first three keys have come at the pace, a gap of kSeparacaoMs more
//   than the pace or longer parts the keys before it (a hand's) from a new run that opens at this key. A
//   scanner's keys all come within the pace, and no hand reaches the trigger and has the code decoded
//   within about 100 ms of its own key, so a gap that long is a hand's key and the start of the read after
//   it (50 ms at the default pace of 35). Once a read has begun, pauses shorter than kPausaMs keep it one run.
// - A run that ends in Enter and is a scanner's read is handed on whole: what its keys did is taken back and
//   the read goes to its target with its Enter (EntregaLeitura). Otherwise its Enter is a hand's. A line
//   feed (or a second Enter) less than kSeparacaoMs more than the pace after a read's Enter is the end of the
//   same read (a scanner that ends its codes with CR+LF) and is dropped.
// - A scanner's read that ends in Tab is refused whole (a scanner set up to end its codes with Tab): the Tab
//   is dropped, and the reader says the scanner must end them with Enter. A hand's Tab is a hand's key.
// - A run that stops without its Enter (a pause, by the keys' clock or, failing a next key, by the reader's
//   own) ends as a hand's typing, or, when it was a scanner's read, is taken back and refused whole; the keys
//   that follow it less than kCaudaMs apart, up to its Enter, are the same read's rest and are dropped with
//   it. The refusal shows at about kPausaMs after the last key; nobody sees it and reads the code again
//   within the 200 ms left, so a read made again after the refusal is taken.
// - A key flagged as a repeat is a hand's key held down only when it repeats the key pressed just before,
//   which was itself a repeat or came at least the pace before: the window system also flags a doubled
//   character whose keys waited in its queue, and those follow each other at the scanner's pace.
// - A key that is not part of a read (no character, a key held down, no time) is a hand's: it ends a run
//   (refusing it when it was a scanner's read, whose rest is then dropped as above) and goes on.
// - A clock that goes back is read as no time passed, so that a read is never cut by it.
class TClassificadorLeitura {
public:
    // The scanner's pace (the most ms between two keys of a read) when the settings give none, and the
    // limits a setting may give.
    static constexpr int kIntervaloMs = 35;
    static constexpr int kIntervaloMinimoMs = 10;
    static constexpr int kIntervaloMaximoMs = 90;
    // The longest pause inside a read that has begun, and the quiet moment before one.
    static constexpr int kPausaMs = 400;
    // How much slower than the pace a gap among a read's first keys parts a hand's key from the read.
    static constexpr int kSeparacaoMs = 15;
    // The most ms between two keys of the rest of a read refused before its Enter.
    static constexpr int kCaudaMs = 600;
    // The fewest characters of a read that opens inside a hand's typing.
    static constexpr int kMinimoNaDigitacao = 4;

    enum class Tipo {
        Caractere,  // a printable character
        Enter,
        Tab,
        Outra,  // a key that is not part of a read
    };
    struct Tecla {
        Tipo tipo = Tipo::Caractere;
        int codigo = 0;
        // ms on the keys' own clock; 0: the key has no time (it is a hand's).
        std::uint64_t instante = 0;
        bool repeticao = false;
    };

    enum class Estado {
        Sossego,    // nothing open: the next key opens a run
        Corrida,    // a run is open: its keys may still be taken back
        Digitacao,  // a hand is typing: the next key opens a run inside its typing
        Cauda,      // the rest of a read refused: dropped up to its Enter
    };
    // How the run before a key ended.
    enum class Fim {
        Nenhum,    // it goes on, or there was none
        DaMao,     // a hand's typing: what it did stays
        Recusada,  // a scanner's read cut short: take back what it did and refuse it
        EmTab,     // a scanner's read that ended in Tab: take back what it did and refuse it
    };
    enum class Acao {
        Entrega,         // the key goes to its target now
        Descarta,        // the key is part of a refused read, or the end of one already handed on
        EntregaLeitura,  // the Enter of a scanner's read: take back what the run did and hand the read whole
    };
    struct Decisao {
        Fim anterior = Fim::Nenhum;
        // This key opens a run: what its targets hold now is what a read would give back.
        bool abre = false;
        Acao acao = Acao::Entrega;
    };

    explicit TClassificadorLeitura(int intervaloMs = kIntervaloMs) : intervalo_(intervaloMs) {}

    void DefineIntervalo(int ms) { intervalo_ = ms; }

    Decisao Pressao(const Tecla& tecla);
    // No key came for a pause by the reader's clock, every key waiting for it already seen.
    Fim Silencio();
    Estado estado() const { return estado_; }
    // A run is open: the reader's clock counts the pause that would end it.
    bool Aguardando() const { return estado_ == Estado::Corrida; }
    // The run so far is a scanner's read.
    bool EhLeitura() const;
    // Back to the start (the reader switched off).
    void Reinicia();

    // The gap between two keys' times (0 for a clock that goes back).
    static std::uint64_t Intervalo(std::uint64_t anterior, std::uint64_t instante)
    {
        return instante > anterior ? instante - anterior : 0;
    }

private:
    bool aoRitmo(std::uint64_t gap) const { return gap < static_cast<std::uint64_t>(intervalo_); }
    // A gap that parts a hand's key from the read after it.
    bool separa(std::uint64_t gap) const { return gap >= static_cast<std::uint64_t>(intervalo_) + kSeparacaoMs; }
    bool repeticaoDaMao(const Tecla& tecla) const;
    bool comecou() const { return maisSeguidos_ >= 2; }
    Fim encerra();
    void abre(bool naDigitacao);
    // A key of the run open (its gap counted); Enter and Tab end it.
    Decisao naCorrida(const Tecla& tecla, std::uint64_t gap);

    int intervalo_;
    Estado estado_ = Estado::Sossego;
    // The time of the last key with one (0: none yet).
    std::uint64_t ultimo_ = 0;
    // The state is Sossego because a read was just handed on (its line feed may follow).
    bool aposLeitura_ = false;
    // The last key pressed, for telling a key held down.
    struct Ultima {
        int codigo = -1;
        std::uint64_t instante = 0;
        // It repeated a key held down.
        bool repete = false;
    } ultima_;
    // The run open: whether it opened inside a hand's typing, its characters, its gaps at the pace and
    // slower, and the longest row of gaps at the pace.
    bool naDigitacao_ = false;
    int caracteres_ = 0;
    int rapidos_ = 0;
    int lentos_ = 0;
    int seguidos_ = 0;
    int maisSeguidos_ = 0;
};
