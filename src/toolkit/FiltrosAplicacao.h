#pragma once

class QObject;

namespace toolkit {

// The application-wide event filters, called in one stated order whatever the order they were installed
// in. Each sees an event only when those before it let it pass:
// - Leitor: the scanner's reader, ahead of everything, so that it sees every hardware key and its release
//   before anything eats one, and no widget sees a key of a read;
// - Teclado: the on-screen keyboard's hook on its host (the hardware Enter closes it, Back and key-ups stay);
// - Rota: each open screen's scan routing (its scan field's focus, the device's Back and focus keys);
// - Toque: the tap guard and touch scrolling;
// - PedidoDeTeclado: the requests for the platform's input panel.
// Within one place, the one installed last is called first. One dispatcher is installed on the application
// and goes back ahead of every other application filter each time a filter is installed here.
enum class LugarDoFiltro { Leitor, Teclado, Rota, Toque, PedidoDeTeclado };

// Installs `filtro` (its eventFilter is called) at its place; installing it again moves it. It is removed
// when destroyed.
void InstalaFiltro(QObject* filtro, LugarDoFiltro lugar);
void RemoveFiltro(QObject* filtro);

}  // namespace toolkit
