// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/Invite.h"

namespace zel::net {

namespace {

// Dashes as typed, and as a chat or a word processor may turn them; spaces, the no-break one
// included.
bool IsSeparator(QChar c) {
    return c == u'-' || c == u'\u2010' || c == u'\u2011' || c == u'\u2013' || c == u'\u2014' ||
           c == u' ' || c == u'\u00a0' || c == u'\u202f';
}

} // namespace

QString TInvite::Shown() const {
    const QString d = Digits();
    return d.left(3) + u'-' + d.mid(3, 3) + u'-' + d.mid(6);
}

QString TInvite::Digits() const {
    return QStringLiteral("%1").arg(Number, InviteDigits, 10, QLatin1Char('0'));
}

std::optional<TInvite> ParseInvite(const QString& typed) {
    const QString text = typed.trimmed();
    std::uint32_t number = 0;
    int digits = 0;
    bool afterDigit = false; // separators stand only between digits
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            if (++digits > InviteDigits) return std::nullopt;
            number = number * 10 + std::uint32_t(c.unicode() - u'0');
            afterDigit = true;
        } else if (IsSeparator(c) && digits > 0) {
            afterDigit = false;
        } else {
            return std::nullopt;
        }
    }
    if (digits != InviteDigits || !afterDigit) return std::nullopt;
    return TInvite{number};
}

} // namespace zel::net
