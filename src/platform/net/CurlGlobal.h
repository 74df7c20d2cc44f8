#pragma once
// libcurl's process-wide initialisation, done once before the first transfer of any client.

class TCurlGlobal {
public:
    static void Ensure();
};
