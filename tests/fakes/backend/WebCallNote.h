#pragma once

class FakeWebService;

// Notes every web-service call when it reaches the web service ("flood call METHOD at MS"), so
// that a script measuring the client can time a call the client makes during a flood against
// the moment it asked for it (scripts/measure-client --leave).
namespace WebCallNote {
void install(FakeWebService& web);
}
