#include "shell/ClassificadorLeitura.h"

#include <algorithm>

using Decisao = TClassificadorLeitura::Decisao;
using Fim = TClassificadorLeitura::Fim;

bool TClassificadorLeitura::EhLeitura() const
{
    return maisSeguidos_ >= 2 && rapidos_ > 2 * lentos_ && (!naDigitacao_ || caracteres_ >= kMinimoNaDigitacao);
}

void TClassificadorLeitura::Reinicia() { *this = TClassificadorLeitura(intervalo_); }

bool TClassificadorLeitura::repeticaoDaMao(const Tecla& tecla) const
{
    if (!tecla.repeticao || ultima_.codigo != tecla.codigo)
        return false;
    return ultima_.repete || ultima_.instante == 0 || !aoRitmo(Intervalo(ultima_.instante, tecla.instante));
}

void TClassificadorLeitura::abre(bool naDigitacao)
{
    estado_ = Estado::Corrida;
    naDigitacao_ = naDigitacao;
    caracteres_ = rapidos_ = lentos_ = seguidos_ = maisSeguidos_ = 0;
}

Fim TClassificadorLeitura::encerra()
{
    const Fim fim = EhLeitura() ? Fim::Recusada : Fim::DaMao;
    estado_ = fim == Fim::Recusada ? Estado::Cauda : Estado::Digitacao;
    return fim;
}

Fim TClassificadorLeitura::Silencio() { return estado_ == Estado::Corrida ? encerra() : Fim::Nenhum; }

Decisao TClassificadorLeitura::naCorrida(const Tecla& tecla, std::uint64_t gap)
{
    Decisao d;
    if (aoRitmo(gap)) {
        ++rapidos_;
        maisSeguidos_ = std::max(maisSeguidos_, ++seguidos_);
    } else {
        ++lentos_;
        seguidos_ = 0;
    }
    if (tecla.tipo == Tipo::Caractere) {
        ++caracteres_;
        return d;
    }
    if (!EhLeitura()) {
        // A hand's Enter or Tab ends its run: what it typed stays.
        d.anterior = Fim::DaMao;
        estado_ = Estado::Digitacao;
        return d;
    }
    estado_ = Estado::Sossego;
    if (tecla.tipo == Tipo::Enter) {
        d.acao = Acao::EntregaLeitura;
        aposLeitura_ = true;
    } else {
        d.anterior = Fim::EmTab;
        d.acao = Acao::Descarta;
    }
    return d;
}

Decisao TClassificadorLeitura::Pressao(const Tecla& tecla)
{
    Decisao d;
    const bool repete = repeticaoDaMao(tecla);
    ultima_ = {tecla.codigo, tecla.instante, repete};
    const bool aposLeitura = aposLeitura_;
    aposLeitura_ = false;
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
    const bool fim = tecla.tipo != Tipo::Caractere;
    if (estado_ == Estado::Corrida) {
        const bool parte = !silencio && !comecou() && separa(gap);
        if (!silencio && !parte)
            return naCorrida(tecla, gap);
        if (parte) {
            // The keys before the gap were a hand's; a read may begin at this one.
            d.anterior = Fim::DaMao;
            estado_ = Estado::Digitacao;
        } else {
            d.anterior = encerra();
        }
    }
    if (estado_ == Estado::Cauda && gap < static_cast<std::uint64_t>(kCaudaMs)) {
        d.acao = Acao::Descarta;
        if (fim)
            estado_ = Estado::Sossego;
        return d;
    }
    if (estado_ == Estado::Sossego && aposLeitura && tecla.tipo == Tipo::Enter && !separa(gap)) {
        // The line feed of a read that ended in CR+LF.
        d.acao = Acao::Descarta;
        return d;
    }
    abre(estado_ == Estado::Digitacao && !silencio);
    d.abre = true;
    if (fim)
        // An Enter or a Tab on its own is a hand's.
        estado_ = Estado::Digitacao;
    else
        caracteres_ = 1;
    return d;
}
