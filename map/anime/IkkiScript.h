// The script of a duel: what the duel scene plays, decided by the command
// that started the duel. The duel's own code gives the script its contents;
// the map's duel record only owns a script and hands it to the scene, and
// deletes it with itself.
#pragma once

class CIkkiScript {
public:
    CIkkiScript() = default;
    virtual ~CIkkiScript() = default;
    CIkkiScript(const CIkkiScript&) = delete;
    CIkkiScript& operator=(const CIkkiScript&) = delete;
};
