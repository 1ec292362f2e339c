#include "shell/ClassificadorLeitura.h"

#include <algorithm>

using Decisao = TClassificadorLeitura::Decisao;
using Fim = TClassificadorLeitura::Fim;

bool TClassificadorLeitura::EhLeitura() const { return maisSeguidos_ >= 2 && rapidos_ > 2 * lentos_; }

void TClassificadorLeitura::Reinicia() { *this = TClassificadorLeitura(intervalo_); }

bool TClassificadorLeitura::repeticaoDaMao(const Tecla& tecla) const
{
    if (!tecla.repeticao || ultima_.codigo != tecla.codigo)
        return false;
    return ultima_.repete || ultima_.instante == 0 || !aoRitmo(Intervalo(ultima_.instante, tecla.instante));
}

void TClassificadorLeitura::abre()
{
    estado_ = Estado::Corrida;
    rapidos_ = lentos_ = seguidos_ = maisSeguidos_ = 0;
}

Fim TClassificadorLeitura::encerra()
{
    const Fim fim = EhLeitura() ? Fim::Recusada : Fim::DaMao;
    estado_ = fim == Fim::Recusada ? Estado::Cauda : Estado::Digitacao;
    return fim;
}

Fim TClassificadorLeitura::Silencio() { return estado_ == Estado::Corrida ? encerra() : Fim::Nenhum; }

Decisao TClassificadorLeitura::Pressao(const Tecla& tecla)
{
    Decisao d;
    const bool repete = repeticaoDaMao(tecla);
    ultima_ = {tecla.codigo, tecla.instante, repete};
    if (tecla.tipo == Tipo::Outra || tecla.instante == 0 || repete) {
        // A hand's key: it ends what was open and goes on. The rest of a read it cut is dropped with it.
        if (estado_ == Estado::Corrida)
            d.anterior = encerra();
        if (d.anterior != Fim::Recusada)
            estado_ = Estado::Digitacao;
        if (tecla.instante != 0)
            ultimo_ = tecla.instante;
        return d;
    }
    const std::uint64_t gap = ultimo_ == 0 ? 0 : Intervalo(ultimo_, tecla.instante);
    const bool silencio = ultimo_ == 0 || gap >= static_cast<std::uint64_t>(kPausaMs);
    ultimo_ = tecla.instante;
    switch (estado_) {
    case Estado::Corrida:
        if (silencio) {
            d.anterior = encerra();
            break;
        }
        if (aoRitmo(gap)) {
            ++rapidos_;
            maisSeguidos_ = std::max(maisSeguidos_, ++seguidos_);
        } else {
            ++lentos_;
            seguidos_ = 0;
        }
        if (tecla.tipo != Tipo::Enter)
            return d;
        if (EhLeitura()) {
            d.acao = Acao::EntregaLeitura;
            estado_ = Estado::Sossego;
        } else {
            // A hand's Enter ends its run: what it typed stays.
            d.anterior = Fim::DaMao;
            estado_ = Estado::Digitacao;
        }
        return d;
    case Estado::Cauda:
        if (!silencio) {
            d.acao = Acao::Descarta;
            if (tecla.tipo == Tipo::Enter)
                estado_ = Estado::Sossego;
            return d;
        }
        break;
    case Estado::Digitacao:
        if (!silencio)
            return d;
        break;
    case Estado::Sossego:
        break;
    }
    abre();
    d.abre = true;
    if (tecla.tipo == Tipo::Enter)
        estado_ = Estado::Digitacao;
    return d;
}
