// Where the billboards ask for their adverts: the stored settings "AdServer" (the ad server,
// "http://host:port") and "AdLocation" (the page location sent along), each overridden for
// one run by --ad-server and --ad-location. With no server the billboards keep the game's
// own poster and ask nothing.
#pragma once

#include <string>

struct AdServerSettings {
  static constexpr const char* kServerKey = "AdServer";
  static constexpr const char* kLocationKey = "AdLocation";
  static constexpr const char* kDefaultLocation = "racer://circuit";

  std::string server;  // empty: no ad server
  std::string location;

  // The running engine's: command line over stored settings. A server that is not an http or
  // https address is refused with an error and none is used.
  static AdServerSettings Current();
  // The tag delivery script on the server.
  std::string DeliveryUrl() const;
};
