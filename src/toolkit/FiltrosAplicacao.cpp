#include "toolkit/FiltrosAplicacao.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace toolkit {

namespace {

class Despachante : public QObject {
public:
    struct Entrada {
        QPointer<QObject> filtro;
        LugarDoFiltro lugar;
    };

    void instala(QObject* filtro, LugarDoFiltro lugar)
    {
        remove(filtro);
        // Ahead of those of its place, behind those of the places before it.
        auto depois =
            std::find_if(entradas_.begin(), entradas_.end(), [lugar](const Entrada& e) { return e.lugar >= lugar; });
        entradas_.insert(depois, {filtro, lugar});
        connect(filtro, &QObject::destroyed, this, &Despachante::removeMorto, Qt::UniqueConnection);
        // Ahead of every other application filter again.
        QCoreApplication::instance()->removeEventFilter(this);
        QCoreApplication::instance()->installEventFilter(this);
    }

    void remove(QObject* filtro)
    {
        entradas_.erase(std::remove_if(entradas_.begin(), entradas_.end(),
                                       [filtro](const Entrada& e) { return e.filtro.isNull() || e.filtro == filtro; }),
                        entradas_.end());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A copy: a filter may install or remove filters (or itself) while it handles the event.
        const std::vector<Entrada> agora = entradas_;
        for (const Entrada& e : agora)
            if (QObject* f = e.filtro.data(); f && f->eventFilter(watched, event))
                return true;
        return false;
    }

private:
    void removeMorto(QObject* o)
    {
        entradas_.erase(std::remove_if(entradas_.begin(), entradas_.end(),
                                       [o](const Entrada& e) { return e.filtro.isNull() || e.filtro == o; }),
                        entradas_.end());
    }

    std::vector<Entrada> entradas_;
};

Despachante* despachante(bool cria)
{
    static QPointer<Despachante> unico;
    if (!unico && cria && QCoreApplication::instance()) {
        unico = new Despachante;
        unico->setParent(QCoreApplication::instance());
    }
    return unico.data();
}

}  // namespace

void InstalaFiltro(QObject* filtro, LugarDoFiltro lugar)
{
    if (Despachante* d = filtro ? despachante(true) : nullptr)
        d->instala(filtro, lugar);
}

void RemoveFiltro(QObject* filtro)
{
    if (Despachante* d = filtro ? despachante(false) : nullptr)
        d->remove(filtro);
}

}  // namespace toolkit
