/*
 * Turns a screen's request for a lookup into a definition and hands it to one shared opener. The
 * wrappers differ only in the builder they call and the values they give it; the list, the search
 * and the writing back of the choice belong to TFBusca. Text arguments become std::string on the
 * way, while numeric codes and flags go through unchanged. AOwner is the area that will hold the
 * frame and APai the control that receives the chosen text, so swapping the two would empty the
 * wrong widget.
 */
#include "shell/lookups/Buscas.h"

#include "toolkit/Widgets.h"

namespace {

std::string ss(const QString& s) { return s.toStdString(); }

}  // namespace

// The definition is taken by value and moved on, so a builder's result can be passed straight in
// without being copied.
TFBusca* AbreBusca(QWidget* LayBusca, QWidget* APai, BuscaDef def, const TBuscaAmbiente& ambiente)
{
    // Direct children are enough, since each takes its own descendants with it; a recursive search
    // would also list widgets that go with their parent. This must come before the new frame is
    // built, because that is a child of LayBusca too.
    for (QWidget* child : LayBusca->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        toolkit::disposeWidget(child);
    auto* frame = new TFBusca(LayBusca, std::move(def), ambiente);
    // The constructor leaves the frame hidden, without target or rows; this call supplies all
    // three.
    frame->Abrir(APai);
    return frame;
}

TFBusca* TFBuscaProd::ShowListaProd(QWidget* AOwner, QWidget* APai, const TBuscaAmbiente& ambiente)
{
    return AbreBusca(AOwner, APai, BuscaProd(), ambiente);
}

TFBusca* TFBuscaControle::ShowListaControle(QWidget* AOwner, QWidget* APai, const QString& ACodprod,
                                            const TBuscaAmbiente& ambiente)
{
    return AbreBusca(AOwner, APai, BuscaControle(ss(ACodprod)), ambiente);
}

TFBusca* TFBuscaUnid::ShowListaUnid(QWidget* AOwner, QWidget* APai, const QString& ACodprod, const QString& AControle,
                                    const TBuscaAmbiente& ambiente)
{
    return AbreBusca(AOwner, APai, BuscaUnid(ss(ACodprod), ss(AControle)), ambiente);
}

TFBusca* TFBuscaLoteDefVenda::ShowListaLoteDefVenda(QWidget* AOwner, QWidget* APai, qint64 AOrdemCarga, qint64 ANunota,
                                                    const QString& ACodprod, const QString& ATipo,
                                                    const TBuscaAmbiente& ambiente)
{
    return AbreBusca(AOwner, APai, BuscaLoteDefVenda(AOrdemCarga, ANunota, ss(ACodprod), ss(ATipo)), ambiente);
}

TFBusca* TFBuscaEmpresa1::ShowListaEmpresa(QWidget* AOwner, QWidget* APai, qint64 ACodemp, qint64 ACodempNot,
                                           const TBuscaAmbiente& ambiente)
{
    return AbreBusca(AOwner, APai, BuscaEmpresa(ACodemp, ACodempNot), ambiente);
}

TFBusca* TFBuscaLocal::ShowListaMaster(QWidget* AOwner, QWidget* APai, const TBuscaAmbiente& ambiente)
{
    return AbreBusca(AOwner, APai, BuscaLocal(), ambiente);
}

TFBusca* TFBuscaMotivoOcorrencia::ShowListaMaster(QWidget* AOwner, QWidget* APai, const QString& ATipMov,
                                                  const QString& AFaltaSobra, const TBuscaAmbiente& ambiente)
{
    return AbreBusca(AOwner, APai, BuscaMotivoOcorrencia(ss(ATipMov), ss(AFaltaSobra)), ambiente);
}

TFBusca* TFBuscaAcaoOcorrencia::ShowListaMaster(QWidget* AOwner, QWidget* APai, const QString& ATipMov,
                                                const QString& AFaltaSobra, const TBuscaAmbiente& ambiente)
{
    return AbreBusca(AOwner, APai, BuscaAcaoOcorrencia(ss(ATipMov), ss(AFaltaSobra)), ambiente);
}

TFBusca* TFBuscaParceiros::ShowListaParceiros(QWidget* AOwner, QWidget* APai, const QString& ATipoParc,
                                              bool APesquisaOnline, const TBuscaAmbiente& ambiente)
{
    return AbreBusca(AOwner, APai, BuscaParceiros(ss(ATipoParc), APesquisaOnline), ambiente);
}

TFBusca* TFBuscaTopTransfLocal::ShowListaMaster(QWidget* AOwner, QWidget* APai, const TBuscaAmbiente& ambiente)
{
    return AbreBusca(AOwner, APai, BuscaTopTransfLocal(), ambiente);
}

TFBusca* TFBuscaTopTransfEmpresas::ShowListaMaster(QWidget* AOwner, QWidget* APai, const TBuscaAmbiente& ambiente)
{
    return AbreBusca(AOwner, APai, BuscaTopTransfEmpresas(), ambiente);
}
