#pragma once

#include <QString>

#include "shell/lookups/TFBusca.h"

// Opening a lookup from a screen, on the main thread: everything the lookup area holds is freed (a
// frame left open there goes), the frame is built in the area and opened on the target (a label or an
// edit; the unit frame also takes a multi-line edit). Each returns the open frame, which frees itself.
TFBusca* AbreBusca(QWidget* LayBusca, QWidget* APai, BuscaDef def, const TBuscaAmbiente& ambiente);

// The frames on local tables.
struct TFBuscaProd {
    static TFBusca* ShowListaProd(QWidget* AOwner, QWidget* APai, const TBuscaAmbiente& ambiente);
};
struct TFBuscaControle {
    static TFBusca* ShowListaControle(QWidget* AOwner, QWidget* APai, const QString& ACodprod,
                                      const TBuscaAmbiente& ambiente);
};
struct TFBuscaUnid {
    static TFBusca* ShowListaUnid(QWidget* AOwner, QWidget* APai, const QString& ACodprod, const QString& AControle,
                                  const TBuscaAmbiente& ambiente);
};
// ATipo: "ENTRADAS", "SEPARACAO" or "EXPEDICAO"; any other origin is refused with a message.
struct TFBuscaLoteDefVenda {
    static TFBusca* ShowListaLoteDefVenda(QWidget* AOwner, QWidget* APai, qint64 AOrdemCarga, qint64 ANunota,
                                          const QString& ACodprod, const QString& ATipo,
                                          const TBuscaAmbiente& ambiente);
};
// 0 for either code: no condition on it.
struct TFBuscaEmpresa1 {
    static TFBusca* ShowListaEmpresa(QWidget* AOwner, QWidget* APai, qint64 ACodemp, qint64 ACodempNot,
                                     const TBuscaAmbiente& ambiente);
};
struct TFBuscaLocal {
    static TFBusca* ShowListaMaster(QWidget* AOwner, QWidget* APai, const TBuscaAmbiente& ambiente);
};

// The frames that refresh their table from the server before each load (on a worker, behind the wait
// overlay of ambiente.aguarde), with the code of the operator logged in.
struct TFBuscaMotivoOcorrencia {
    static TFBusca* ShowListaMaster(QWidget* AOwner, QWidget* APai, const QString& ATipMov, const QString& AFaltaSobra,
                                    const TBuscaAmbiente& ambiente);
};
struct TFBuscaAcaoOcorrencia {
    static TFBusca* ShowListaMaster(QWidget* AOwner, QWidget* APai, const QString& ATipMov, const QString& AFaltaSobra,
                                    const TBuscaAmbiente& ambiente);
};
// APesquisaOnline: each search asks the server for the partners of ATipoParc that match the text (a name
// needs 5 characters, a code any number of digits); otherwise only the local table is searched.
struct TFBuscaParceiros {
    static TFBusca* ShowListaParceiros(QWidget* AOwner, QWidget* APai, const QString& ATipoParc, bool APesquisaOnline,
                                       const TBuscaAmbiente& ambiente);
};
struct TFBuscaTopTransfLocal {
    static TFBusca* ShowListaMaster(QWidget* AOwner, QWidget* APai, const TBuscaAmbiente& ambiente);
};
struct TFBuscaTopTransfEmpresas {
    static TFBusca* ShowListaMaster(QWidget* AOwner, QWidget* APai, const TBuscaAmbiente& ambiente);
};
