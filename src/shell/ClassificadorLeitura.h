#pragma once

#include <cstdint>

// Tells a scanner's read from a hand's typing, key by key, on the keys' own clock (the time the window
// system stamped on each key, never the time the program got to it). Plain C++: the reader (TLeitor) feeds
// it every key press and tells it when no key came for a pause; it says what to do with each key.
//
// The rules, in one place:
// - A run opens with a key that comes after a quiet moment (no key in the kPausaMs before it by the keys'
//   clock), after a read's end, or as the first key. Keys inside a hand's typing (a key less than a pause
//   before them, after a run that was a hand's) are typed and open nothing.
// - Every key of a run goes to its target at once. A run is a scanner's read when it kept the pace: three
//   keys in a row (its Enter counted) less than the pace apart, and more than twice as many gaps at the pace
//   as slower ones (a hand rolls two or three keys at most); pauses shorter than kPausaMs anywhere in it (its
//   first keys too) keep it one run.
// - A run that ends in Enter and is a scanner's read is handed on whole: what its keys did is taken back and
//   the read goes to its target with its Enter (EntregaLeitura). Otherwise its Enter is a hand's.
// - A run that stops without its Enter (a pause, by the keys' clock or, failing a next key, by the reader's
//   own) ends as a hand's typing, or, when it was a scanner's read, is taken back and refused whole; the keys
//   that follow it less than a pause apart up to its Enter are the same read's and are dropped with it.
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
    // The longest pause inside a read, and the quiet moment before one.
    static constexpr int kPausaMs = 400;

    enum class Tipo {
        Caractere,  // a printable character
        Enter,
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
        Digitacao,  // a hand is typing: keys less than a pause apart are typed
        Cauda,      // the rest of a read refused: dropped up to its Enter
    };
    // How the run before a key ended.
    enum class Fim {
        Nenhum,    // it goes on, or there was none
        DaMao,     // a hand's typing: what it did stays
        Recusada,  // a scanner's read cut short: take back what it did and refuse it
    };
    enum class Acao {
        Entrega,         // the key goes to its target now
        Descarta,        // the key is part of a refused read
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
    bool repeticaoDaMao(const Tecla& tecla) const;
    Fim encerra();
    void abre();

    int intervalo_;
    Estado estado_ = Estado::Sossego;
    // The time of the last key with one (0: none yet).
    std::uint64_t ultimo_ = 0;
    // The last key pressed, for telling a key held down.
    struct Ultima {
        int codigo = -1;
        std::uint64_t instante = 0;
        // It repeated a key held down.
        bool repete = false;
    } ultima_;
    // The run open: its gaps at the pace and slower, and the longest row of gaps at the pace.
    int rapidos_ = 0;
    int lentos_ = 0;
    int seguidos_ = 0;
    int maisSeguidos_ = 0;
};
