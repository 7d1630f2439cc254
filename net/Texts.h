// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every text of network play the player may see, in one place.

#include <QString>

#include <cstdint>

namespace zel::net {

// What went wrong in a peer's message, by the rules of the match.
enum TFault : std::uint8_t {
    ftUnreadable, // not a frame or not a message
    ftOutOfOrder, // a message the stage does not allow
    ftOutOfTurn,  // an action in the other player's turn or the wrong phase
    ftBadCount,   // a drawn count outside 1..5
    ftNotPlain,   // a rip of a cell that holds no plain tile
    ftBadDigest,  // a digest for a turn that is not the one expected
    ftPeerFault,  // the peer found our messages wrong
};

// Why a connection to the other machine could not be made.
enum TUnreachable : std::uint8_t {
    urNotFound, // no such machine
    urRefused,  // refused: nothing listens on the port, or a router or firewall stops it
    urNoRoute,  // no way to the machine: a router or firewall on the way says so
    urSilent,   // no answer in time
    urOther,
};

namespace text {

QString WaitingForGuest();                     // "Ждём соперника…"
QString WrongCode();                           // the guest, refused
QString VersionMismatch(int ours, int theirs); // both protocol versions named
QString LockedOut();                           // the guest, refused while its address is locked
QString HostLockedOut(const QString& address); // the host, on screen while an address is locked
QString HostBusy();                            // another guest is in
QString PeerLeft();                            // the other player left
QString PeerLost();                            // nothing heard, or the connection fell
QString Mismatch();                            // the digests differ
QString ProtocolFault(std::uint8_t fault);     // a TFault, with the match ended
QString BadAddress(const QString& text);       // not host, host:port, [v6]:port
QString BadCode();                             // not six digits
QString CannotReach(const QString& host, int port, TUnreachable why);
QString Connecting();                                               // the guest's join on its way
QString NoAnswer(const QString& host);                              // connected, but no welcome
QString CannotListen(int port, const QString& why);                 // the port cannot be opened
QString CannotSearch();                                             // no Avahi on the system bus
QString ServiceName(const QString& player, const QString& machine); // as the list shows it
// Internet play's relay broker, named "host:port".
QString RelayBadAddress(const QString& text);      // not mqtts://HOST[:PORT] or mqtt://HOST[:PORT]
QString RelayCannotConnect(const QString& server); // no such name, refused, no route
QString RelayNotTrusted(const QString& server);    // TLS failed: its certificate not confirmed
QString RelayRefused(const QString& server);       // the broker refused the client or its topic
QString RelayGarbage(const QString& server);       // it answered, but not as an MQTT broker
QString RelaySilent(const QString& server);        // no answer in time
QString RelayLost(const QString& server);          // the broker closed or the connection fell
// The other machine's turn, as this machine shows it: under his name in the handover window,
// and in the prompt and the status bar until the turn is over.
QString TheirTurnLabel(); // "ХОДИТ"
QString TheirTurn();      // "Ходит соперник"

} // namespace text
} // namespace zel::net
