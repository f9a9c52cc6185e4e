#pragma once

class DemoAccounts;
class FakeRtmpServer;

// The chat and guide services of the local backend on its RTMP port, knowing every account by
// the key it signs in with, and a guide among the demo users ("guide" / "guide123").
namespace DemoTalk {
void install(FakeRtmpServer& rtmp, DemoAccounts& accounts);
} // namespace DemoTalk
