#pragma once

// The four numbers that name the work a conference or an entry is made on (a row of its header table): a
// whole load when NUNOTA is 0, otherwise one order or note, of a load or without one (ORDEMCARGA 0).
struct ChaveDocumento {
    int CODEMP = 0;
    int ORDEMCARGA = 0;
    int NUNOTA = 0;
    int SEQUENCIACOL = 0;

    bool operator==(const ChaveDocumento&) const = default;
};
