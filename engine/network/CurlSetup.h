#pragma once

// What the HTTP client and the downloader set up alike on libcurl: the
// library's one initialisation, the URL check and the limits of a transfer.

#include <curl/curl.h>

#include <cstddef>
#include <string>

namespace cocos2d::network::curl_setup {

// Initialises libcurl once per process, whoever asks first; undone only at
// the process's exit.
void initOnce();

// Parses `text` into `url` with libcurl's own parser, which the transfer
// then uses as it is (what is checked is what is fetched). Empty when it is
// an http or https URL, else why it is refused.
std::string checkWebUrl(CURLU* url, const char* text);

// The options every transfer takes: the parsed URL, http and https only (a
// redirect to anything else fails), at most ten redirects, no signals, the
// connect and total time-outs, the byte cap (refused up front when the
// server announces more), and the buffer for libcurl's error text.
void applyCommonOptions(CURL* easy, CURLU* url, long connectTimeoutMs, long totalTimeoutMs,
                        std::size_t maxBytes, char* errorBuffer);

}  // namespace cocos2d::network::curl_setup
