#pragma once

#include <span>

#include "core/data/TableDownload.h"

// The columns of the scratch table TBVOACOLETANDO that the barcode lookups of the dispatch, picking and
// requisition screens fill from their replies (SEQPED into SEQUENCIAORIG, QUANTIDADEVOA into QUANTIDADE,
// QTDE into QTD, QTDEVOA into QTDVOA; CODPROD and CODPRODMATRIZ must be whole numbers).
std::span<const DownloadColumn> ColunasVolumesColetando();
