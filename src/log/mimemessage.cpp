/*
 * Writes the log mail as raw MIME bytes. Header texts pass through EncodeHeaderText or
 * FormatMailbox. The body is normalised to CR LF and base64-encoded, and each attachment becomes a
 * base64 part whose file name comes from FileNameParameters. BuildMimeMessage joins these in
 * header order and takes the random values from NewMimeBoundary and NewMessageId through its
 * caller.
 */
#include "log/mimemessage.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTimeZone>
#include <algorithm>
#include <cstdlib>

namespace pelmar {
namespace {

// Any character below 0x20 (CR and LF included) or above 0x7E makes a text need encoding, which
// keeps line breaks out of header fields.
bool IsPrintableAscii(const QString &text) {
  for (QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
  return true;
}

// Base64 of `data` cut into lines of 76 characters, each ending with CR LF.
QByteArray Base64Lines(const QByteArray &data) {
  const QByteArray encoded = data.toBase64();
  QByteArray out;
  // Each 76-character line gains 2 bytes for CR LF, about one extra byte per 38 encoded bytes,
  // plus a little slack.
  out.reserve(encoded.size() + encoded.size() / 38 + 4);
  // Empty data produces no lines at all, so an empty body gives a part with no content lines.
  for (qsizetype at = 0; at < encoded.size(); at += 76) {
    out += encoded.mid(at, 76);
    out += "\r\n";
  }
  return out;
}

// A quoted string for a header parameter or a display name.
QByteArray Quoted(const QByteArray &text) {
  QByteArray out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

// The RFC 2231 value of a non-ASCII parameter: UTF-8 with every byte outside the token
// characters percent-encoded.
QByteArray ExtendedValue(const QString &text) {
  // The first argument lists characters left as they are besides letters, digits and -._~; the
  // second forces *, ' and % to be encoded because they delimit the extended value. Example: "Log
  // é.txt" becomes UTF-8''Log%20%C3%A9.txt.
  return "UTF-8''" + text.toUtf8().toPercentEncoding("!#$&+^`{}|~", "*'%");
}

QByteArray FileNameParameters(const QString &name) {
  // Returns what follows "name" or "filename": ="file.zip" for printable ASCII, *=UTF-8''...
  // otherwise, so the caller writes name="..." or name*=....
  if (IsPrintableAscii(name)) return "=" + Quoted(name.toLatin1());
  return "*=" + ExtendedValue(name);
}

// Order matters: CR LF first becomes LF so it is not doubled, lone CRs then become LF, and last
// every LF becomes CR LF; "a\r\nb\rc" ends as "a\r\nb\r\nc".
QString NormalisedBody(const QString &body) {
  QString text = body;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  text.replace(u'\n', QStringLiteral("\r\n"));
  return text;
}

}  // namespace

bool IsUsableMailAddress(const QString &address) {
  if (address.isEmpty() || address.size() > 254) return false;
  for (QChar c : address) {
    const char16_t u = c.unicode();
    if (u <= 0x20 || u == 0x7F || u == '<' || u == '>' || u == ',' || u == ';' || u == '"' || u == '\\' ||
        u == '(' || u == ')')
      return false;
  }
  // The last "@" is the split point and needs at least one character on each side: "a@b" passes,
  // "@b" and "a@" fail.
  const qsizetype at = address.lastIndexOf(u'@');
  return at > 0 && at < address.size() - 1;
}

QByteArray EncodeHeaderText(const QString &text) {
  if (IsPrintableAscii(text)) return text.toLatin1();
  // Encoded words of at most 75 characters: "=?UTF-8?B?" + 60 base64 characters + "?=" carry
  // 45 bytes; whole characters only, so every word decodes on its own.
  QByteArray out;
  QByteArray chunk;
  auto flush = [&] {
    if (chunk.isEmpty()) return;
    if (!out.isEmpty()) out += "\r\n ";
    out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
    chunk.clear();
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    qsizetype length = 1;
    // A surrogate pair is taken as one unit so a word never ends between its halves.
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) length = 2;
    const QByteArray bytes = text.mid(i, length).toUtf8();
    // 45 bytes encode to exactly 60 base64 characters; a 3-byte character arriving when the chunk
    // holds 44 bytes starts a new word.
    if (chunk.size() + bytes.size() > 45) flush();
    chunk += bytes;
    i += length - 1;
  }
  flush();
  return out;
}

QByteArray FormatMailbox(const cMailAddress &mailbox) {
  const QByteArray address = "<" + mailbox.Address.toUtf8() + ">";
  if (mailbox.Name.isEmpty()) return address;
  QByteArray name;
  if (!IsPrintableAscii(mailbox.Name)) {
    name = EncodeHeaderText(mailbox.Name);
  } else {
    name = mailbox.Name.toLatin1();
    static const QByteArray kSpecials = "()<>[]:;@\\,.\"";
    bool special = false;
    // Any special character, a dot included, makes the whole name a quoted string.
    for (char c : name) special = special || kSpecials.contains(c);
    if (special) name = Quoted(name);
  }
  return name + " " + address;
}

QByteArray MailDate(const QDateTime &date) {
  const QLocale c = QLocale::c();
  // The offset is in seconds: -19800 gives 330 minutes, written as "-0530".
  const int offset = date.offsetFromUtc();
  const int minutes = std::abs(offset) / 60;
  // The C locale keeps day and month names in English whatever the system's locale.
  return c.toString(date, QStringLiteral("ddd, d MMM yyyy HH:mm:ss ")).toLatin1() + (offset < 0 ? "-" : "+") +
         QByteArray::number(minutes / 60).rightJustified(2, '0') + QByteArray::number(minutes % 60).rightJustified(2, '0');
}

QByteArray BuildMimeMessage(const cMailMessage &message, const QDateTime &date, const QByteArray &boundary,
                            const QByteArray &messageId) {
  QByteArray out;
  out += "From: " + FormatMailbox(message.From) + "\r\n";
  QByteArray to;
  for (const cMailAddress &recipient : message.To) {
    if (!to.isEmpty()) to += ",\r\n ";
    to += FormatMailbox(recipient);
  }
  out += "To: " + to + "\r\n";
  out += "Subject: " + EncodeHeaderText(message.Subject) + "\r\n";
  out += "Date: " + MailDate(date) + "\r\n";
  out += "Message-ID: <" + messageId + ">\r\n";
  out += "MIME-Version: 1.0\r\n";
  out += "Content-Type: multipart/mixed;\r\n boundary=\"" + boundary + "\"\r\n";
  out += "\r\n";
  out += "This is a message in MIME format.\r\n";

  out += "--" + boundary + "\r\n";
  out += "Content-Type: text/plain; charset=UTF-8\r\n";
  out += "Content-Transfer-Encoding: base64\r\n\r\n";
  out += Base64Lines(NormalisedBody(message.Body).toUtf8());

  for (const cMailAttachment &attachment : message.Attachments) {
    out += "--" + boundary + "\r\n";
    out += "Content-Type: " + attachment.ContentType + "; name" + FileNameParameters(attachment.FileName) + "\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "Content-Disposition: attachment; filename" + FileNameParameters(attachment.FileName) + "\r\n\r\n";
    out += Base64Lines(attachment.Data);
  }
  out += "--" + boundary + "--\r\n";
  return out;
}

QByteArray NewMimeBoundary() {
  return "=_Pelmar_" + QByteArray::number(QRandomGenerator::global()->generate64(), 16) +
         QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

QByteArray NewMessageId(const QString &senderAddress) {
  const qsizetype at = senderAddress.lastIndexOf(u'@');
  QByteArray domain = at >= 0 ? senderAddress.mid(at + 1).toUtf8() : QByteArray();
  // Without an "@", or with nothing after it, the reserved .invalid domain is used.
  if (domain.isEmpty()) domain = "pelmar.invalid";
  return QByteArray::number(QRandomGenerator::global()->generate64(), 16) + "." +
         QByteArray::number(QDateTime::currentMSecsSinceEpoch(), 16) + "@" + domain;
}

}  // namespace pelmar
