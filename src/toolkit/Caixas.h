#pragma once

class QWidget;

namespace toolkit {

// Message boxes: every box that holds the keys over a window (the in-app message box, the plain message,
// a question, the action sheet) is marked when it is built; while one shows, the scanner's reader refuses
// a read whole and a person's keys answer the box.
void MarcaCaixa(QWidget* caixa);
// A box that stays on screen a moment after it was answered (a sheet sliding away) is unmarked then.
void DesmarcaCaixa(QWidget* caixa);
bool EhCaixa(const QWidget* w);
// The marked box shown over the window (inside it, or a window of its own over it), or null.
QWidget* CaixaAberta(const QWidget* janela);

}  // namespace toolkit
