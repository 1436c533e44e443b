#pragma once

#include "engine/core/Component.h"

// Makes the tuning tables that can come from outside the build load at once; meant for an interface control.
class DownloadRemoteParams : public engine::Component {
public:
    // Starts the bot difficulty (with its sheet download), loads the tank and the technology catalogues (each only
    // on its first use) and logs "downloaded".
    void Download();
};
