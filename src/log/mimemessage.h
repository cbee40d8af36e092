// The Internet message of the log e-mail: header fields, a plain-text body and file
// attachments, MIME-encoded for an SMTP transfer.
//
// Texts are UTF-8. Header texts that are not plain printable ASCII (or hold a line break, which
// would otherwise start a header field of its own) are written as RFC 2047 encoded words; the
// body and the attachments are base64, so no line is longer than 76 characters and no line of
// the content can end the message early. File names that are not ASCII are given in the RFC 2231
// form as well.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace pelmar {

struct cMailAddress {
  QString Name;     // may be empty
  QString Address;  // "user@host"
};

struct cMailAttachment {
  QString FileName;  // without folder
  QByteArray Data;
  QByteArray ContentType = "application/octet-stream";
};

struct cMailMessage {
  cMailAddress From;
  QList<cMailAddress> To;
  QString Subject;
  QString Body;  // lines separated by "\r\n" or "\n"
  QList<cMailAttachment> Attachments;
};

// True for an address that can go into a header and an SMTP command: "local@domain" with a
// non-empty local part and domain, no blanks, control characters, angle brackets, commas,
// semicolons or quotes, at most 254 characters.
bool IsUsableMailAddress(const QString &address);

// The text as it may stand in a header field: unchanged when it is printable ASCII, otherwise
// "=?UTF-8?B?...?=" words of at most 75 characters each, separated by CR LF and a blank.
QByteArray EncodeHeaderText(const QString &text);

// "Name <address>", or "<address>" without a name; the name is quoted when it holds
// characters that are special in an address, and encoded as EncodeHeaderText when not ASCII.
QByteArray FormatMailbox(const cMailAddress &mailbox);

// The date as a header's date-time ("Sun, 13 Dec 2026 06:10:00 +0000").
QByteArray MailDate(const QDateTime &date);

// The whole message with CR LF line ends: From, To, Subject, Date, Message-ID, MIME-Version and
// a multipart/mixed body (a text part and one part per attachment). `boundary` separates the
// parts (it must not occur in base64 text; one with "_" or "=" is safe); `messageId` is the
// value between the angle brackets. The addresses are not checked here (IsUsableMailAddress).
QByteArray BuildMimeMessage(const cMailMessage &message, const QDateTime &date, const QByteArray &boundary,
                            const QByteArray &messageId);

// A random boundary and message id for one message.
QByteArray NewMimeBoundary();
QByteArray NewMessageId(const QString &senderAddress);

}  // namespace pelmar
