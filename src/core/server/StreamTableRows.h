#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/data/TableDownload.h"
#include "core/server/UrlPath.h"

class TConnWS;
class TDMConn;

// The GET of an application-server method (TConnWS::GetServer's path, checks and texts) whose data rows
// replace the table's as they arrive: the reply is read in batches (ReplyBatches) and each batch stored
// at once (BatchedReplace), so that a large reply is never held whole, neither as text nor parsed. It all
// happens in one transaction, from the reply's first batch to the status record at its end: a reply
// refused there, cut midway, unreadable or cancelled stores nothing and the table keeps its rows. The
// connection is held from the first batch on, the rest of the transfer included; a reply that fits in one
// batch holds it only while its rows are stored, as a whole reply does. A table with Prepared columns,
// whose preparer needs every row first, is downloaded whole (GetServer and ReplaceTableRows). A failure to
// store the rows (a row that is no object, a value that is no number, a database error) is told as
// storeFailure followed by its own text, when storeFailure is given; the reply's own failures keep their
// texts. The text not yet stored is kept within the client's bound of a reply and counted on its meter
// (TConnWS::replyMeter): a reply past the bound stores nothing. The reply is read and parsed on a thread
// of its own while the batch before is stored on the caller's (which alone uses the database), one
// parsed batch ahead at most; a failure to store stops the reading. Returns the rows stored.
std::size_t StreamTableRows(TDMConn& db, TConnWS& conn, const std::string& method, const UrlPath& path,
                            const DownloadTable& table, std::string_view storeFailure = {});
