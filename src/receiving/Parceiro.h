#pragma once

// The partner model (TParceiro): one active business partner read from the local partner table TBPARC.
// The occurrence editor keeps one for the partner of an occurrence.

#include <memory>
#include <string>

#include "receiving/EntradaComum.h"

class TDMConn;

namespace receiving {

class TParceiro {
public:
    const std::string& CODPARC() const { return FCODPARC; }

    std::string TIPPESSOA, NOMEPARC, RAZAOSOCIAL, GRUPOAUTOR, CGC_CPF, IDENTINSCESTAD, TELEFONE, NOMEEND, NUMEND,
        NOMEBAI, NOMECID, UF, BLOQUEAR, MOTBLOQ;
    double LIMCRED = 0;
    int CODTAB = 0, SUGTIPNEGSAID = 0, CODEMPPREF = 0, CODREG = 0, CODPARCTRANSP = 0;
    std::string TAGSTRING;  // the JSON text of the partner row

private:
    friend void CarregaParceiroModel(std::unique_ptr<TParceiro>& AFParc, TDMConn& db, const std::string& ACodparc);
    std::string FCODPARC;
};

// The active partner of the code, or the first active partner by name when the code is empty, as a JSON
// object (CODTAB -1, LIMCRED 0, BLOQUEAR "N" and CODEMPPREF 0 when empty); "Parceiro não localizado!"
// when there is none.
Linha GetParceiro(TDMConn& db, const std::string& ACodparc);

// Fills the holder's partner from that row, creating it when the holder is empty; on failure the holder
// stays as it was.
void CarregaParceiroModel(std::unique_ptr<TParceiro>& AFParc, TDMConn& db, const std::string& ACodparc);

}  // namespace receiving
