#pragma once

// The stamps the services put on what they record: the local date and time as text, and the id a scanned
// item is known by on the device and on the server.

#include <string>

// The current local date and time in the given strftime format.
std::string Agora(const char* formato);

// The id of a scanned item: "p" product, "c" lot or serial, "u" operator, "dh" local yymmddhhnnss and
// "r" a random number below 9999999.
std::string IdMobileDoItem(const std::string& codprod, const std::string& controle, int codOperador);
