#pragma once
// libcurl's process-wide initialisation, done once before the first transfer of any client, and
// the deleter that hands a client's handles back to libcurl.

#include <QString>
#include <curl/curl.h>

class TCurlGlobal {
public:
    static void Ensure();
};

// A host name or address (IPv6 in brackets) that cannot change the URL it is put into.
bool IsValidUrlHost(const QString& host);

// What went wrong in a transfer: libcurl's error buffer, else the text of its code.
QString CurlErrorText(CURLcode rc, const char* errorBuffer);

// For std::unique_ptr<CURL, TCurlFree> and std::unique_ptr<curl_slist, TCurlFree>.
struct TCurlFree {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
