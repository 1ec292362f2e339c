#pragma once

#include <QString>

class QKeyEvent;
class QWidget;

namespace toolkit {

// Tells a scanner's read from a hand's typing by the time between its keys, on the key events' own clock:
// a scanner types a whole code faster than kIntervaloMs between two keys, a hand never does; keys this
// close, kTeclasDaLeitura of them or more, make a burst. Keys more than kPausaMs apart belong to two reads.
// A key without a time (0) starts no burst and makes no pause. The quantity fields, the message boxes and
// the scan routing all judge reads by it.
class RajadaDeTeclas {
public:
    static constexpr unsigned long long kIntervaloMs = 35;
    static constexpr int kTeclasDaLeitura = 6;
    static constexpr unsigned long long kPausaMs = 500;

    // A printable key at `instante`. True when it starts a read (the first key, or the first after a pause).
    bool Tecla(unsigned long long instante);
    // The key at `instante` comes after a pause no scanner makes inside a read.
    bool Pausa(unsigned long long instante) const;
    // The keys since the read started come as a burst.
    bool Rajada() const { return rajada_ >= kTeclasDaLeitura; }
    bool EmLeitura() const { return emLeitura_; }
    void Reinicia();

private:
    bool emLeitura_ = false;
    int rajada_ = 0;
    unsigned long long ultima_ = 0;
};

// A key that can be part of a read: Enter, or a printable character without a command modifier.
bool TeclaDeLeitura(const QKeyEvent* key);
bool TeclaEnter(const QKeyEvent* key);

// Message boxes: every box that holds the keys over a window (the in-app message box, the plain message,
// a question) is marked when it is built; while one shows, a read typed at the window is refused whole
// (TRotaLeitura) and a person's Enter still answers the box.
void MarcaCaixa(QWidget* caixa);
// A box that stays on screen a moment after it was answered (a sheet sliding away) is unmarked then.
void DesmarcaCaixa(QWidget* caixa);
bool EhCaixa(const QWidget* w);
// The marked box shown over the window (inside it, or a window of its own over it), or null.
QWidget* CaixaAberta(const QWidget* janela);

}  // namespace toolkit
