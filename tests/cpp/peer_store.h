#pragma once

// Keeps bytes on the HTTP peer (tests/peers/http_peer.py), which then
// answers them at that URL, for tests and benchmarks that need a file of
// their own making there.
#include <curl/curl.h>

#include <string>
#include <vector>

// PUTs `bytes` to `url` (a /store/ path of the peer); false when the peer
// did not take them.
inline bool storeOnPeer(const std::string& url, const std::vector<unsigned char>& bytes) {
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, bytes.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    // The peer's answer ("kept") is not wanted.
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION,
                     +[](char*, std::size_t size, std::size_t count, void*) { return size * count; });
    long status = 0;
    const bool kept = curl_easy_perform(curl) == CURLE_OK &&
                      curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
    curl_easy_cleanup(curl);
    return kept;
}
