/*
 * Prepares libcurl for transfers: global start-up, a check that a URL parses and is http or https,
 * and the shared options. The handle that checkWebUrl fills is the one applyCommonOptions hands to
 * the transfer.
 */
#include "network/CurlSetup.h"

#include <cstdlib>
#include <cstring>

namespace cocos2d::network::curl_setup {

void initOnce() {
    // A static local's initialiser runs once even when threads race here; a failed attempt is not
    // repeated.
    static const bool initialised = [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return false;
        std::atexit(curl_global_cleanup);
        return true;
    }();
    (void)initialised;
}

std::string checkWebUrl(CURLU* url, const char* text) {
    if (CURLUcode parsed = curl_url_set(url, CURLUPART_URL, text, 0); parsed != CURLUE_OK)
        return std::string("malformed URL: ") + curl_url_strerror(parsed);
    char* scheme = nullptr;
    curl_url_get(url, CURLUPART_SCHEME, &scheme, 0);
    const bool web = scheme && (std::strcmp(scheme, "http") == 0 || std::strcmp(scheme, "https") == 0);
    // Copied before curl_free, because the message below still needs the text.
    std::string schemeText = scheme ? scheme : "";
    curl_free(scheme);
    return web ? std::string() : "unsupported scheme: " + schemeText;
}

void applyCommonOptions(CURL* easy, CURLU* url, long connectTimeoutMs, long totalTimeoutMs,
                        std::size_t maxBytes, char* errorBuffer) {
    // libcurl keeps this pointer, as it does errorBuffer, so both must outlive the transfer.
    curl_easy_setopt(easy, CURLOPT_CURLU, url);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    // Signals act on the whole process, which does not suit transfers on worker threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
}

}  // namespace cocos2d::network::curl_setup
