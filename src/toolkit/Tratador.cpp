/*
 * Runs a handler through the installed guard, or directly with its failures logged while no guard
 * is there.
 */
#include "toolkit/Tratador.h"

#include <QtGlobal>

#include <exception>

namespace toolkit {

namespace {

GuardaDeTratador guardaInstalada = nullptr;

}  // namespace

void InstalaGuarda(GuardaDeTratador guarda)
{
    if (!guardaInstalada)
        guardaInstalada = guarda;
}

void ExecutaTratador(QObject* contexto, const std::function<void()>& tratador) noexcept
{
    if (!tratador)
        return;
    if (guardaInstalada) {
        guardaInstalada(contexto, tratador);
        return;
    }
    // An exception leaving this noexcept function would end the program, so both kinds stop here.
    try {
        tratador();
    } catch (const std::exception& e) {
        qWarning("Falha de um tratador: %s", e.what());
    } catch (...) {
        qWarning("Falha de um tratador");
    }
}

}  // namespace toolkit
