#pragma once

#include "server/http/ConnectionCaps.h"
#include "server/http/HttpTypes.h"

#include <boost/asio/ip/tcp.hpp>

#include <memory>

namespace tbserver {

// Serves one accepted connection until it closes: requests one after another (kept alive), each head and body
// read against its own deadline and the body against the size cap as it arrives, the handler's answer written
// back. The connection keeps its slot of the caps while it lives.
void ServeConnection(boost::asio::ip::tcp::socket socket, std::shared_ptr<const HttpHandler> handler,
                     const HttpLimits& limits, ConnectionCaps::Slot slot);

}  // namespace tbserver
