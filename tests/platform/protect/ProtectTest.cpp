// Sealed text and the per-user key file: what is stored holds no trace of the secret, opens again with
// the key read afresh, and every damaged or foreign value opens as nothing.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <thread>
#include <vector>

#include "protect/DataProtector.h"
#include "protect/KeyFile.h"
#include "protect/SealedText.h"

using platform::protect::DataProtector;
using platform::protect::KeyFile;
using platform::protect::SealedText;

namespace {

QByteArray keyOf(char fill) {
    return QByteArray(SealedText::keyBytes, fill);
}

mode_t modeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode & 07777;
}

}  // namespace

TEST(SealedTextTest, SealsWithoutTraceAndOpensBack) {
    const QByteArray key = keyOf('k');
    for (const QString& secret : {QString(), QStringLiteral("hunter2"), QStringLiteral("pässwörd ✓ 🙂"),
                                  QString(500, QLatin1Char('x'))}) {
        const auto sealed = SealedText::seal(key, secret);
        ASSERT_TRUE(sealed);
        EXPECT_TRUE(sealed->startsWith(SealedText::prefix()));
        if (!secret.isEmpty()) {
            EXPECT_FALSE(sealed->contains(secret));
            EXPECT_FALSE(sealed->contains(QString::fromLatin1(secret.toUtf8().toBase64())));
        }
        EXPECT_EQ(SealedText::open(key, *sealed), secret);
    }
    // A fresh nonce every time: the same secret never seals to the same text.
    EXPECT_NE(SealedText::seal(key, QStringLiteral("same")), SealedText::seal(key, QStringLiteral("same")));
    EXPECT_FALSE(SealedText::seal(QByteArray(5, 'k'), QStringLiteral("short key")));
}

TEST(SealedTextTest, BadValuesOpenAsNothing) {
    const QByteArray key = keyOf('k');
    const QString good = *SealedText::seal(key, QStringLiteral("secret"));
    const QString body = good.mid(SealedText::prefix().size());
    // A character in the middle of the ciphertext (the last ones may carry only padding bits).
    QString flipped = good;
    const int middle = SealedText::prefix().size() + 40;
    flipped[middle] = flipped[middle] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    const struct {
        const char* what;
        QString stored;
        QByteArray key;
    } cases[] = {
        {"other key", good, keyOf('o')},
        {"tampered", flipped, key},
        {"truncated", good.left(good.size() - 6), key},
        {"prefix only", SealedText::prefix(), key},
        {"shorter than nonce and tag", SealedText::prefix() + QStringLiteral("AAAA"), key},
        {"not base64", SealedText::prefix() + QStringLiteral("!!not*base64!!"), key},
        {"non-ASCII in the body", SealedText::prefix() + body.left(8) + QStringLiteral("é") + body.mid(9),
         key},
        {"no prefix", body, key},
        {"plain password", QStringLiteral("secret"), key},
        {"empty", QString(), key},
        {"key of the wrong size", good, QByteArray(31, 'k')},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(SealedText::open(c.key, c.stored)) << c.what;
    }
}

TEST(KeyFileTest, MadeOncePrivateAndReadAgain) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config/app/mail.key"));
    EXPECT_FALSE(KeyFile::load(path));
    const auto first = KeyFile::loadOrCreate(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), SealedText::keyBytes);
    EXPECT_EQ(modeOf(path), mode_t(0600));
    EXPECT_EQ(KeyFile::loadOrCreate(path), first);
    EXPECT_EQ(KeyFile::load(path), first);
    // No scratch file is left beside it.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("config/app"))).entryList(QDir::Files | QDir::Hidden).size(),
              1);
}

TEST(KeyFileTest, ProgramsStartingTogetherEndWithOneKey) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("race/mail.key"));
    constexpr int programs = 8;
    std::vector<std::optional<QByteArray>> keys(programs);
    std::vector<std::thread> threads;
    for (int i = 0; i < programs; ++i) {
        threads.emplace_back([&, i] { keys[i] = KeyFile::loadOrCreate(path); });
    }
    for (auto& t : threads) {
        t.join();
    }
    for (const auto& key : keys) {
        ASSERT_TRUE(key);
        EXPECT_EQ(*key, *keys[0]);
    }
}

TEST(KeyFileTest, NoKeyWhereNoneCanBeHad) {
    QTemporaryDir dir;
    QString failure;
    // A link in the key's place is not followed, and the file it points to is not touched.
    const QString target = dir.filePath(QStringLiteral("elsewhere"));
    const QString link = dir.filePath(QStringLiteral("linked.key"));
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    EXPECT_FALSE(KeyFile::loadOrCreate(link, &failure));
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_FALSE(QFile::exists(target));

    // A file of the wrong size is reported and kept as it is.
    const QString wrong = dir.filePath(QStringLiteral("wrong.key"));
    {
        QFile f(wrong);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a key");
    }
    failure.clear();
    EXPECT_FALSE(KeyFile::loadOrCreate(wrong, &failure));
    EXPECT_TRUE(failure.contains(QStringLiteral("does not hold a key")));
    QFile f(wrong);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("not a key"));

    // A folder that cannot be made: its place holds a file (no rights get past that, the superuser's
    // neither). Each call reports on its own, naming the key it could not have.
    for (const QString& unwritable :
         {wrong + QStringLiteral("/sub/mail.key"), wrong + QStringLiteral("/mail.key")}) {
        QString reason;
        EXPECT_FALSE(KeyFile::loadOrCreate(unwritable, &reason));
        EXPECT_TRUE(reason.contains(unwritable)) << reason.toStdString();
    }
}

TEST(DataProtectorTest, ProtectsAcrossRestartsAndFailsCleanlyWithoutKey) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cfg/mail.key"));
    QString stored;
    {
        const DataProtector protector(path);
        stored = *protector.protect(QStringLiteral("open sesame"));
    }
    EXPECT_FALSE(stored.contains(QStringLiteral("open sesame")));
    // A new protector reads the key file again, as after a restart.
    EXPECT_EQ(DataProtector(path).unprotect(stored), QStringLiteral("open sesame"));

    // Another user's key (another file) opens nothing.
    EXPECT_FALSE(DataProtector(dir.filePath(QStringLiteral("other/mail.key"))).unprotect(stored));

    // Without a readable key: nothing opens and protecting fails with a reason.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));  // a folder where the key should be
    const DataProtector broken(path);
    EXPECT_FALSE(broken.unprotect(stored));
    QString failure;
    EXPECT_FALSE(broken.protect(QStringLiteral("x"), &failure));
    EXPECT_FALSE(failure.isEmpty());
}
