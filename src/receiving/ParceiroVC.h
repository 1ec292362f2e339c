#pragma once

// The partner model shown on a screen: the occurrence editor's partner field.

#include <memory>
#include <string>

#include "receiving/Parceiro.h"

class QObject;
class TDMConn;

namespace receiving {

// Loads the partner of the code into the holder (CarregaParceiroModel), then shows it in the target: an
// edit or a label gets the partner row as its TagString and NOMEPARC as its text; another kind of target,
// or none, is left alone. "Parceiro não localizado!" for a partner the local table lacks or holds
// inactive; the holder and the target then stay as they were.
void CarregaParceiroVC(std::unique_ptr<TParceiro>& AFParc, TDMConn& db, QObject* AEdParc, const std::string& ACodparc);

}  // namespace receiving
