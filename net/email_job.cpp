/*
 * Keeps one alarm mail's settings in `mail_` under `lock_` and sends snapshots of them. Copy takes
 * a snapshot under the lock. Send builds a fresh SmtpClient from that snapshot, sends, disconnects
 * and logs any failure through ReportFailure, so it touches no job state. Start mode 1 hands the
 * snapshot to a thread of the process-wide SendThreads group, whose stop flag aborts the client's
 * session. EndEmailSends stops and joins that group.
 */
#include "net/email_job.h"

#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <stop_token>

#include "net/smtp_client.h"
#include "net/smtp_error.h"
#include "platform/base/log.h"
#include "platform/base/thread.h"

namespace kestrova {
namespace {

constexpr char kComponent[] = "e-mail";

// One group for all jobs, made on first use, so a job can be destroyed while its mail is still
// being sent.
ThreadGroup& SendThreads() {
    static ThreadGroup threads;
    return threads;
}

// At most `limit` bytes of `text`, never ending inside a UTF-8 sequence.
std::string CutAtCharacter(const char* text, size_t limit) {
    // strnlen reads at most limit + 1 bytes, which is enough to tell whether the text fits without
    // scanning a long input to its end.
    size_t length = strnlen(text, limit + 1);
    if (length <= limit) return std::string(text, length);
    // The text is too long, so step back from the byte at `limit` while it is a continuation byte
    // (10xxxxxx). For limit 51 with a three-byte sequence at bytes 50 to 52, byte 51 is a
    // continuation and byte 50 a lead byte, so 50 bytes are kept.
    length = limit;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    return std::string(text, length);
}

}  // namespace

void EmailJob::SetSlot(std::string& slot, const char* text) {
    ScopedLock hold(lock_);
    // A null text empties the slot; SetServer calls this with `lock_` already held.
    slot = text ? CutAtCharacter(text, kSlotBytes) : std::string();
}

void EmailJob::SetServer(const char* host, int port) {
    ScopedLock hold(lock_);
    SetSlot(mail_.host, host);
    mail_.port = port;
}

int EmailJob::SetSecurity(int kind) {
    // Checked before the lock is taken, so a refused kind leaves the job untouched.
    if (kind != 0 && kind != 1) return 0;
    ScopedLock hold(lock_);
    mail_.security = kind;
    return 1;
}

void EmailJob::SetMailer(const char* text) {
    SetSlot(mail_.mailer, text);
}
void EmailJob::SetLogin(const char* text) {
    SetSlot(mail_.login, text);
}
void EmailJob::SetPassword(const char* text) {
    SetSlot(mail_.password, text);
}
void EmailJob::SetSenderMail(const char* text) {
    SetSlot(mail_.sender, text);
}
void EmailJob::SetRecipient(const char* text) {
    SetSlot(mail_.recipient, text);
}
void EmailJob::SetSubject(const char* text) {
    SetSlot(mail_.subject, text);
}

void EmailJob::AppendBody(const char* text) {
    ScopedLock hold(lock_);
    if (!text) {
        // No body at all, unlike an empty text, which becomes an empty body that Send still adds
        // as a line.
        mail_.body.reset();
    } else if (!mail_.body) {
        mail_.body = text;
    } else {
        *mail_.body += '\n';
        *mail_.body += text;
    }
}

void EmailJob::AddAttachmentPath(const char* path) {
    ScopedLock hold(lock_);
    if (path) {
        mail_.attachments.emplace_back(path);
    } else {
        mail_.attachments.clear();
    }
}

int EmailJob::Start(int mode) {
    if (mode == 0) return SendNow();
    if (mode != 1) return 0;
    try {
        // Send logs a failure: nobody waits for this thread's result.
        if (SendThreads().Start([mail = Copy()](StopFlag& stop) { Send(mail, &stop); })) return 1;
        LogError(kComponent, "no thread to send the mail: the program is ending");
    } catch (const std::exception& error) {
        LogError(kComponent, std::string("no thread to send the mail: ") + error.what());
    }
    return 0;
}

int EmailJob::SendNow() {
    return Send(Copy());
}

EmailJob::Mail EmailJob::Copy() {
    ScopedLock hold(lock_);
    return mail_;
}

void EmailJob::ReportFailure(const Mail& mail, const std::string& reason) {
    LogError(kComponent, "the mail to " + mail.recipient + " through " + mail.host + ":" +
                             std::to_string(mail.port) + " was not sent: " + reason);
}

int EmailJob::Send(const Mail& mail, const StopFlag* stop) {
    bool accepted = false;  // the server took the whole mail
    try {
        SmtpClient client;
        // Declared after `client`, so it is destroyed first and no abort can reach a destroyed
        // client; if a stop was already requested when it is made, it calls Abort at once.
        std::optional<std::stop_callback<std::function<void()>>> abort;
        if (stop) abort.emplace(stop->Token(), [&client] { client.Abort(); });
        client.SetServer(mail.host, mail.port, true);
        // Any value but 1 means STARTTLS; SetSecurity lets only 0 or 1 in, and the default is 0.
        client.SetSecurity(mail.security == 1 ? SmtpSecurity::kTlsFromConnect : SmtpSecurity::kStartTls);
        client.SetPriority(3);
        client.SetXMailer(mail.mailer);
        client.SetLogin(mail.login);
        client.SetPassword(mail.password);
        client.SetSenderMail(mail.sender);
        client.SetSenderName("");
        client.SetReplyTo(mail.sender);
        client.AddRecipient(mail.recipient.c_str());
        client.SetSubject(mail.subject);
        // The whole body goes as one line; the message writer splits it at its line breaks.
        if (mail.body) client.AddMsgLine(*mail.body);
        for (const std::string& path : mail.attachments) {
            if (!path.empty()) client.AddAttachment(path);
        }
        client.Send();
        accepted = true;
        // The closing QUIT is part of the send: a session that fails there has not ended well.
        client.Disconnect();
        return 1;
    } catch (const ECSmtp& error) {
        // Only the client's own errors are checked against the stop; any other exception is
        // reported with its text.
        if (stop && stop->Requested()) {
            // Cut short by the program's end: a mail the server has accepted is on its way all the same.
            if (accepted) return 1;
            ReportFailure(mail, "the program is ending");
            return 0;
        }
        ReportFailure(mail,
                      ECSmtp::MessageText(error.Code()) + " (error " + std::to_string(error.Code()) + ")");
    } catch (const std::exception& error) {
        ReportFailure(mail, error.what());
    }
    return 0;
}

void EndEmailSends() {
    SendThreads().StopAll();
}

}  // namespace kestrova
