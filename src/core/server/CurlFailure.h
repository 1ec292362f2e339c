#pragma once

#include <curl/curl.h>

#include <string>

#include "platform/AppError.h"

// What the operator reads when a transfer of libcurl fails: one text of ours for each of its error codes,
// in Portuguese, saying what happened (no reply, a reply cut, a connection refused, a name not found, a
// time-out, …). libcurl's own words never reach the screen: they ride along as the failure's detail, for
// the log. Every client of the program that runs libcurl (the servers' HTTP, the update's FTP) reads its
// failures here.

// The text of a code; a code without a text of its own reads as a failure of the communication with its
// number.
std::string CurlFailureText(CURLcode code);

// The failure of a transfer: the code's text, with libcurl's error buffer (or its text of the code) as the
// detail.
AppError CurlFailure(CURLcode code, const char* libraryText = nullptr);

// The failure of libcurl's multi interface (the wait for the network itself failed).
AppError CurlMultiFailure(CURLMcode code);
