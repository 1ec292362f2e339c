// The shared routines that need no screen: error texts, status texts and colours, numeric texts, masks,
// base64 images, QR codes, sounds and the device identifier.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTimer>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "platform/AppError.h"
#include "platform/DeviceIdentifier.h"
#include "support/TempFolder.h"
#include "support/Wait.h"
#include "toolkit/Funcoes.h"
#include "toolkit/Imagens.h"
#include "toolkit/KelmUtils.h"
#include "toolkit/Som.h"

using testsupport::TempFolder;

TEST(LimpaMensagemErro, CleansDriverPrefixesAndCutsAtTheDatabaseErrorCode)
{
    struct Case {
        const char* text;
        const char* cleaned;
    };
    const Case cases[] = {
        {"[FireDAC][Phys][Ora]ORA-20210: Saldo insuficiente no endereço\nORA-06512: em \"KELM.PRC\", line 10",
         " Saldo insuficiente no endereço\n"},
        {"[firedac][PHYS]ORA-20210: Pallet já armazenado", " Pallet já armazenado"},
        {"Endereço bloqueado", "Endereço bloqueado"},
        {"[FireDAC] Falha ao gravar", " Falha ao gravar"},
        // "ORA" inside a word is no error code: the text stays whole.
        {"Tente novamente AGORA", "Tente novamente AGORA"},
        {"Produto FORA do endereço ORA-01403: no data found", "Produto FORA do endereço "},
        {"ORA-00001: unique constraint", ""},
        {"Falha ORA-X sem código", "Falha ORA-X sem código"},
        {"Texto [ora] final", "Texto  final"},
        // Only the first of each prefix goes.
        {"[Phys][Phys]x", "[Phys]x"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LimpaMensagemErro(QString::fromUtf8(c.text)), QString::fromUtf8(c.cleaned)) << c.text;
}

TEST(StatusColeta, TextAndColourOfEveryCode)
{
    struct Case {
        int code;
        const char* text;
        QRgb colour;
    };
    const Case cases[] = {
        {0, "", 0xFFFFFFFF},
        {-1, "", 0xFFFFFFFF},
        {1, "Separação Disponível", 0xFF4D72B6},
        {2, "Em Separação", 0xFF800080},
        {3, "Separado", 0xFFC44C36},
        {4, "Separação Finalizada", 0xFFC44C36},
        {5, "Conferência Disponível", 0xFF4D72B6},
        {6, "Em Conferência", 0xFF800080},
        {7, "Conferido", 0xFFC44C36},
        {8, "Conferência Finalizado", 0xFFC44C36},
        {9, "Conferência Disponível", 0xFF4D72B6},
        {12, "Conferência Finalizado", 0xFFC44C36},
        {13, "Conferência Disponível", 0xFF4D72B6},
        {14, "Em Conferência", 0xFF800080},
        {16, "Conferência Finalizado", 0xFFC44C36},
        {17, "", 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatusColetaTexto(c.code), QString::fromUtf8(c.text)) << c.code;
        EXPECT_EQ(StatusColetaCor(c.code), c.colour) << c.code;
    }
}

TEST(TextoNumerico, OnlyDigitsCount)
{
    const std::pair<const char*, bool> cases[] = {
        {"", false},     {"   ", false},  {"123", true}, {"000123", true}, {"123 ", false},
        {" 123", false}, {"-123", false}, {"+1", false}, {"1,5", false},   {"12a", false},
    };
    for (const auto& [text, numeric] : cases)
        EXPECT_EQ(TextoNumerico(text), numeric) << "\"" << text << "\"";
}

TEST(MascaraDecimais, OneZeroPerDecimalUpToTen)
{
    const std::pair<int, const char*> cases[] = {
        {0, "#,###,###,##0."},
        {1, "#,###,###,##0.0"},
        {2, "#,###,###,##0.00"},
        {3, "#,###,###,##0.000"},
        {9, "#,###,###,##0.000000000"},
        {10, "#,###,###,##0.0000000000"},
        {25, "#,###,###,##0.0000000000"},
        {-3, "#,###,###,##0."},
    };
    for (const auto& [decimals, mask] : cases)
        EXPECT_EQ(MascaraDecimais(decimals), mask) << decimals;
    EXPECT_EQ(RemovePontos("1.234.567"), "1234567");
    EXPECT_EQ(RemovePontos("1,5"), "1,5");
    EXPECT_EQ(RemovePontos(""), "");
}

TEST(Base64ParaBitmap, DecodesAnImageAndGivesNoneForBlankText)
{
    EXPECT_TRUE(Base64ParaBitmap("").isNull());
    EXPECT_TRUE(Base64ParaBitmap("   \r\n").isNull());
    EXPECT_TRUE(Base64ParaBitmap("bm8gaW1hZ2U=").isNull());  // "no image"

    QImage image(5, 3, QImage::Format_ARGB32);
    image.fill(0xFF112233);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    const QString text = QString::fromLatin1(png.toBase64());
    EXPECT_EQ(DecodificaBase64(text), png);
    const QPixmap bitmap = Base64ParaBitmap(text);
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_EQ(bitmap.size(), QSize(5, 3));
    EXPECT_EQ(bitmap.toImage().pixel(2, 1), 0xFF112233u);
}

TEST(Imagens, EachGetterGivesItsOwnBitmapOfTheStatedSize)
{
    const std::pair<QPixmap (*)(), QSize> cases[] = {
        {&IconeOK, {36, 36}}, {&IconeApagar, {36, 36}},   {&IconeEspaco, {32, 32}},
        {&ImgRaio, {28, 64}}, {&ImgMaisOpcoes, {12, 64}}, {&ImgAlerta, {56, 64}},
    };
    for (const auto& [getter, size] : cases) {
        QPixmap first = getter();
        const QPixmap second = getter();
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(first.size(), size);
        first.fill(Qt::red);  // changing one leaves the other as it was
        EXPECT_NE(second.toImage().pixel(0, 0), first.toImage().pixel(0, 0));
        EXPECT_EQ(qAlpha(second.toImage().pixel(0, 0)), 0);  // transparent background
    }
    // The options mark: three squares from 8 px down, 12 high, 4 apart.
    const QImage marks = ImgMaisOpcoes().toImage();
    for (int y : {9, 14, 25, 30, 41, 46})
        EXPECT_GT(qAlpha(marks.pixel(6, y)), 200) << y;
    for (int y : {3, 22, 38, 58})
        EXPECT_EQ(qAlpha(marks.pixel(6, y)), 0) << y;
}

TEST(GeraQRCode, OnePixelPerModuleWithAQuietZoneOfFour)
{
    // Version 1 (21 modules) for a short text at level L; 4 modules of white all around.
    const QImage code = GeraQRCode("12345");
    ASSERT_EQ(code.size(), QSize(29, 29));
    for (int i = 0; i < 29; ++i) {
        for (int band = 0; band < 4; ++band) {
            EXPECT_EQ(code.pixel(i, band), 0xFFFFFFFFu);
            EXPECT_EQ(code.pixel(band, i), 0xFFFFFFFFu);
            EXPECT_EQ(code.pixel(i, 28 - band), 0xFFFFFFFFu);
            EXPECT_EQ(code.pixel(28 - band, i), 0xFFFFFFFFu);
        }
    }
    // The three finder patterns start right inside the quiet zone: black rim, white ring, black core.
    for (auto [x, y] : {std::pair{4, 4}, std::pair{18, 4}, std::pair{4, 18}}) {
        EXPECT_EQ(code.pixel(x, y), 0xFF000000u);
        EXPECT_EQ(code.pixel(x + 1, y + 1), 0xFFFFFFFFu);
        EXPECT_EQ(code.pixel(x + 3, y + 3), 0xFF000000u);
    }
    // A longer text needs a larger version; only black and white pixels.
    const QImage bigger = GeraQRCode(QString(100, u'A') + QString::fromUtf8("ÇÃO"));
    EXPECT_GT(bigger.width(), 29);
    EXPECT_EQ(bigger.width(), bigger.height());
    EXPECT_EQ((bigger.width() - 8 - 17) % 4, 0);  // 17 + 4 x version modules
    for (int y = 0; y < bigger.height(); ++y)
        for (int x = 0; x < bigger.width(); ++x)
            ASSERT_TRUE(bigger.pixel(x, y) == 0xFF000000u || bigger.pixel(x, y) == 0xFFFFFFFFu);

    EXPECT_THROW(GeraQRCode(""), AppError);
    EXPECT_THROW(GeraQRCode(QString(8000, u'x')), AppError);  // beyond the largest version
}

TEST(GeraQRCode, StretchesTheCodeOverAnImageWithoutInterpolation)
{
    QLabel image;
    image.resize(116, 116);
    GeraQRCode(&image, "12345");
    const QImage shown = image.pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(116, 116));
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_TRUE((shown.pixel(x, y) | 0xFF000000u) == 0xFF000000u || shown.pixel(x, y) == 0xFFFFFFFFu)
                << x << "," << y;
    EXPECT_EQ(shown.pixel(16, 16), 0xFF000000u);  // module (4, 4), 4 px a module
}

namespace {

// A short wave of the test's own (silence, mono, 8 kHz, 16 bits), as an operator's own sound file would be.
// Returns its size.
std::uintmax_t escreveOndaPropria(const std::filesystem::path& file)
{
    const auto le = [](std::ofstream& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    constexpr std::uint32_t amostras = 8;
    std::ofstream out(file, std::ios::binary);
    out << "RIFF";
    le(out, 36 + 2 * amostras, 4);
    out << "WAVEfmt ";
    le(out, 16, 4);
    le(out, 1, 2);      // PCM
    le(out, 1, 2);      // mono
    le(out, 8000, 4);   // samples a second
    le(out, 16000, 4);  // bytes a second
    le(out, 2, 2);      // bytes a sample
    le(out, 16, 2);     // bits
    out << "data";
    le(out, 2 * amostras, 4);
    for (std::uint32_t i = 0; i < 2 * amostras; ++i)
        out.put('\0');
    out.close();
    return std::filesystem::file_size(file);
}

// Whether the sound thread has read the player's sound whole as a wave (played, or unheard for want of an
// audio device).
bool carregado(const TSom& player)
{
    return testsupport::waitUntil([&] { return player.EstadoAtual() == TSom::Estado::Lido; });
}

}  // namespace

TEST(TocaSom, NullSoundTouchesNeitherPlayerNorDisk)
{
    TempFolder folder;
    TSom player;
    TocaSom(&player, qnull, folder.path());
    EXPECT_TRUE(player.Fonte().isEmpty());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(TocaSom, WritesAMissingSoundFromItsEmbeddedCopyAndPlaysIt)
{
    TempFolder folder;
    TSom player;
    TocaSom(&player, qSuccess, folder.path());  // no audio device here: nothing fails, nothing blocks
    const auto file = folder / "SoundSuccess.wav";
    ASSERT_TRUE(std::filesystem::exists(file));
    QFile embedded(":/sounds/SOUNDSUCCESS");
    ASSERT_TRUE(embedded.open(QIODevice::ReadOnly));
    const QByteArray wav = embedded.readAll();
    EXPECT_EQ(std::filesystem::file_size(file), static_cast<std::uintmax_t>(wav.size()));
    EXPECT_EQ(wav.left(4), "RIFF");
    EXPECT_EQ(wav.mid(22, 2), QByteArray("\x02\x00", 2));          // stereo
    EXPECT_EQ(wav.mid(24, 4), QByteArray("\x44\xAC\x00\x00", 4));  // 44 100 Hz
    EXPECT_EQ(wav.mid(34, 2), QByteArray("\x10\x00", 2));          // 16 bits
    EXPECT_EQ(player.Fonte().toLocalFile(), QString::fromStdString(file.string()));
    EXPECT_TRUE(carregado(player));

    // A file already there is played as it is, and a second sound replaces the first on the player.
    const std::uintmax_t propria = escreveOndaPropria(folder / "SoundUnsuccess.wav");
    TocaSom(&player, qUnsuccess, folder.path());
    EXPECT_EQ(std::filesystem::file_size(folder / "SoundUnsuccess.wav"), propria);
    EXPECT_TRUE(player.Fonte().toLocalFile().endsWith("SoundUnsuccess.wav"));
    EXPECT_TRUE(carregado(player));
    TocaSom(nullptr, qUnsuccess, folder.path());  // no player: nothing to play
}

TEST(TocaSom, TheAlarmPlaysOnlyFromItsOwnFile)
{
    TempFolder folder;
    TSom player;
    TocaSom(&player, qSirene, folder.path());
    EXPECT_TRUE(player.Fonte().isEmpty());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

    escreveOndaPropria(folder / "SoundSirene.wav");
    TocaSom(&player, qSirene, folder.path());
    EXPECT_TRUE(player.Fonte().toLocalFile().endsWith("SoundSirene.wav"));
    EXPECT_TRUE(carregado(player));
}

// A sound whose reading hangs (its file a pipe nobody writes to, as a device or a share that does not answer)
// holds only the sound thread: the main thread goes on handling its events, and the next sound waits behind it
// on that thread, never on the main one.
TEST(TocaSom, ASoundThatHangsNeverHoldsTheMainThread)
{
    TempFolder folder;
    const auto tubo = folder / "SoundUnsuccess.wav";
    ASSERT_EQ(mkfifo(tubo.c_str(), 0600), 0);
    TSom player;
    TocaSom(&player, qUnsuccess, folder.path());
    bool seguiu = false;
    QTimer::singleShot(0, [&] { seguiu = true; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return seguiu; }));
    EXPECT_EQ(player.EstadoAtual(), TSom::Estado::Pendente);

    // The pipe let go with nothing in it: no wave, nothing played, and the thread free for the next sound.
    {
        std::ofstream escritor(tubo);
    }
    EXPECT_TRUE(testsupport::waitUntil([&] { return player.EstadoAtual() == TSom::Estado::Invalido; }));
    std::filesystem::remove(tubo);
    TocaSom(&player, qUnsuccess, folder.path());
    EXPECT_TRUE(carregado(player));
}

TEST(TocaSom, AnUnwritableFolderPlaysTheEmbeddedCopyAndNeverFailsTheScreen)
{
    TSom player;
    EXPECT_NO_THROW(TocaSom(&player, qSuccess, "/proc/no-such-folder"));
    EXPECT_EQ(player.Fonte().toString(), "qrc:/sounds/SOUNDSUCCESS");
    EXPECT_TRUE(carregado(player));
}

TEST(DeviceIdentifier, HardwareCardFirstInUpperCaseHexPairs)
{
    TempFolder net;
    auto card = [&](const std::string& name, const std::string& address, bool hardware) {
        std::filesystem::create_directories(net / name);
        std::ofstream(net / name / "address") << address << "\n";
        if (hardware)
            std::filesystem::create_directories(net / name / "device");
    };
    EXPECT_EQ(platform::deviceIdentifierFrom(net.path()), "");
    card("lo", "00:00:00:00:00:00", false);
    card("dummy0", "00:00:00:00:00:00", true);
    EXPECT_EQ(platform::deviceIdentifierFrom(net.path()), "");  // loopback and all-zero never count
    card("veth9", "02:42:ac:11:00:02", false);
    EXPECT_EQ(platform::deviceIdentifierFrom(net.path()), "02-42-AC-11-00-02");
    card("wlan0", "a4:5e:60:0b:1c:2d", true);
    card("eth0", "00:1a:2b:3c:4d:5e", true);
    card("eth1", "garbage", true);
    const std::string id = platform::deviceIdentifierFrom(net.path());
    EXPECT_EQ(id, "00-1A-2B-3C-4D-5E");
    EXPECT_EQ(id.size(), 17u);
    EXPECT_EQ(platform::deviceIdentifierFrom(net / "missing"), "");
}
