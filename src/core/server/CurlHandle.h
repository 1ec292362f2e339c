#pragma once

#include <curl/curl.h>

#include "platform/AppError.h"

// One libcurl easy handle with its error buffer, cleaned up with its owner.
struct CurlHandle {
    CURL* curl = nullptr;
    char error[CURL_ERROR_SIZE] = {};

    explicit CurlHandle(const char* failureText)
    {
        curl = curl_easy_init();
        if (!curl)
            throw AppError(failureText);
    }
    ~CurlHandle() { curl_easy_cleanup(curl); }
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;
};
