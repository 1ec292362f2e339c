#include "toolkit/FiltrosAplicacao.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <memory>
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
        auto entradas = std::make_shared<std::vector<Entrada>>(*entradas_);
        auto depois =
            std::find_if(entradas->begin(), entradas->end(), [lugar](const Entrada& e) { return e.lugar >= lugar; });
        entradas->insert(depois, {filtro, lugar});
        entradas_ = std::move(entradas);
        connect(filtro, &QObject::destroyed, this, &Despachante::removeMorto, Qt::UniqueConnection);
        // Ahead of every other application filter again.
        QCoreApplication::instance()->removeEventFilter(this);
        QCoreApplication::instance()->installEventFilter(this);
    }

    void remove(QObject* filtro) { tira(filtro); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The list as it is now: a filter may install or remove filters (or itself) while it handles the
        // event, which changes the list for the next event only. The list is replaced, never changed in place,
        // so holding it costs no copy on every event.
        const std::shared_ptr<const std::vector<Entrada>> agora = entradas_;
        for (const Entrada& e : *agora)
            if (QObject* f = e.filtro.data(); f && f->eventFilter(watched, event))
                return true;
        return false;
    }

private:
    void removeMorto(QObject* o) { tira(o); }

    void tira(QObject* o)
    {
        const auto sai = [o](const Entrada& e) { return e.filtro.isNull() || e.filtro == o; };
        if (std::none_of(entradas_->begin(), entradas_->end(), sai))
            return;
        auto entradas = std::make_shared<std::vector<Entrada>>(*entradas_);
        entradas->erase(std::remove_if(entradas->begin(), entradas->end(), sai), entradas->end());
        entradas_ = std::move(entradas);
    }

    std::shared_ptr<const std::vector<Entrada>> entradas_ = std::make_shared<const std::vector<Entrada>>();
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
