#pragma once

// The demo's stand-in application server: replies served from a folder of JSON files, as `scripts/run
// --demo` serves tests/support/demo.
//
// File naming, for a request to /Kelm/rest/TSMCOLETORKELM/<METHOD>/...:
//   <folder>/<METHOD>/<path>.json the reply to a GET of that path after the method, its segments joined
//                                 by "_" (e.g. ENTRADASITE/1_1_500_0.json), when present; only for paths
//                                 of letters, digits, "-" and "_" segments
//   <folder>/<METHOD>.json        otherwise, the reply to any GET of the method
//   <folder>/<METHOD>.post.json   the reply to a POST
//   <folder>/erp/<serviceName>.json the reply to a request of the ERP web service stand-in
//                                 (/mge/service.sbr or /mgecom/service.sbr?serviceName=<serviceName>...)
// A file is read at every request, so it can be edited while the server runs; its text is sent as it is,
// with status 200. A method without a file answers 404.
//
// One exception, so that a pick can be walked to its close: the picks posted to ENDERECAETQNADOCA are
// kept in memory and a GET of SEPARACAOITENSSEPARADOS answers them (those of the order or load in its
// path), as the real server lists the picks it took.
#include <filesystem>
#include <ostream>

#include "support/ScriptedServer.h"

namespace testsupport {

// Makes the server answer what no script names from the folder; each request served is written to the
// log, when one is given.
void ServeDemoFolder(ScriptedServer& server, const std::filesystem::path& folder, std::ostream* log = nullptr);

}  // namespace testsupport
