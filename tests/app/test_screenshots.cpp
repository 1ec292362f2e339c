// The screenshots are the program: every screenshot program draws its pages into one folder, no two of
// the pictures are the same, every picture has its one caption line naming what shows over the rest, and
// the captions of the page the built program shows at its start (started
// itself, offscreen) are the captions of that page's picture, as drawn.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/Screenshots.h"
#include "support/ServerFixture.h"
#include "support/TempFolder.h"

using namespace testsupport;

namespace {

// Long enough for every program on a busy machine.
constexpr int kPrazoMs = 240000;

// The captions file's lines, by picture.
std::map<QString, QString> legendasPorImagem(const QString& arquivo)
{
    std::map<QString, QString> linhas;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return linhas;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (!linha.isEmpty()) {
            const QString texto = QString::fromUtf8(linha);
            linhas[texto.section(QLatin1Char('\t'), 0, 0)] = texto.section(QLatin1Char('\t'), 1);
        }
    return linhas;
}

// The number of lines of the file.
int contaLinhas(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return static_cast<int>(f.readAll().count('\n'));
}

}  // namespace

TEST(Screenshots, NoTwoPicturesAreAlikeEachHasItsCaptionsAndTheStartPageShowsTheProgramsCaptions)
{
    TempFolder pasta;
    const QString imagens = QString::fromStdString((pasta / "imagens").string());
    QDir().mkpath(imagens);

    // Every screenshot program at once, offscreen, each as scripts/screenshots runs it.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    std::vector<std::unique_ptr<QProcess>> programas;
    for (const QString& programa : QStringLiteral(COLETOR_SCREENSHOT_PROGRAMS).split(QLatin1Char('|'))) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(ambiente);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->setObjectName(programa);
        p->start(programa, {imagens});
        programas.push_back(std::move(p));
    }
    for (auto& p : programas) {
        ASSERT_TRUE(p->waitForFinished(kPrazoMs)) << p->objectName().toStdString();
        EXPECT_TRUE(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0)
            << p->objectName().toStdString() << ":\n"
            << p->readAll().toStdString();
    }

    // No two pictures alike.
    std::map<QByteArray, QStringList> porConteudo;
    const QStringList arquivos = QDir(imagens).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(arquivos.isEmpty());
    for (const QString& nome : arquivos) {
        QFile f(QDir(imagens).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        porConteudo[QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5)] << nome;
    }
    for (const auto& [conteudo, nomes] : porConteudo)
        EXPECT_EQ(nomes.size(), 1) << "the same picture: " << nomes.join(QStringLiteral(", ")).toStdString();

    // One caption line for every picture, and a picture for every line.
    const auto dasImagens = legendasPorImagem(captionsFile(imagens));
    for (const QString& nome : arquivos)
        EXPECT_EQ(dasImagens.count(QFileInfo(nome).completeBaseName()), 1u)
            << nome.toStdString() << " has no caption line";
    for (const auto& [nome, legendas] : dasImagens)
        EXPECT_TRUE(arquivos.contains(nome + QStringLiteral(".png"))) << nome.toStdString() << " has no picture";
    EXPECT_EQ(contaLinhas(captionsFile(imagens)), arquivos.size()) << "a picture with two caption lines";

    // Where a box, a sheet, the wait overlay, a drawer or a page lies over the window, the line names what
    // shows, from the topmost layer down, and nothing of what lies under it: a sheet's choices, the wait
    // overlay's texts.
    struct Legenda {
        const char* imagem;
        QStringList legendas;
    };
    const Legenda esperadas[] = {
        {"componente_caixa_pergunta", {"SIM", "NÃO"}},
        {"componente_caixa_com_aviso", {"SIM", "NÃO"}},
        {"componente_caixa_aviso", {"FECHAR"}},
        {"componente_menu_opcoes", {"Alterar quantidade", "Registrar ocorrência", "Excluir item", "CANCELAR"}},
        {"componente_aguarde", {"Por favor, aguarde!", "Aguarde..."}},
        {"inventario_filtro_localizacao", {"TODAS LOCALIZAÇÕES", "RUA A", "RUA B"}},
        {"principal_menu_lateral", {"☰", "Atualizar App", "Restaurar App", "Sair"}},
        {"entrada_pallets_menu", {"+ NOVO PALLET", "CANCELAR"}},
        {"expedicao_menu",
         {"ETIQUETA DO PEDIDO", "ETIQUETA DE VOLUME", "+ NOVO VOLUME", "INFORMAR CORTE", "COMPARATIVO", "CANCELAR"}},
        {"expedicao_etiqueta_pedido",
         {"‹", "CONFIRMAR ETIQUETAS",
          "NRO. ÚNICO 345 501 ATACADÃO DO VALE COMÉRCIO DE ALIMENTOS QUANTIDADE DE VOLUMES 2"}},
        {"expedicao_etiqueta_sem_visualizador", {"OK"}},
        {"expedicao_etiquetas_volume",
         {"‹", "NRO. ÚNICO 345 501 ATACADÃO DO VALE COMÉRCIO DE ALIMENTOS VOLUME 1",
          "NRO. ÚNICO 345 501 ATACADÃO DO VALE COMÉRCIO DE ALIMENTOS VOLUME 2"}},
        {"expedicao_etiqueta_pagina",
         {"NRO. ÚNICO 345 501 ATACADÃO DO VALE COMÉRCIO DE ALIMENTOS QUANTIDADE DE VOLUMES 2"}},
    };
    for (const Legenda& e : esperadas) {
        const auto linha = dasImagens.find(QString::fromUtf8(e.imagem));
        ASSERT_NE(linha, dasImagens.end()) << e.imagem;
        EXPECT_EQ(linha->second.toStdString(), e.legendas.join(QLatin1Char('\t')).toStdString()) << e.imagem;
    }

#if defined(__SANITIZE_ADDRESS__)
    // The program below runs with the captions driver preloaded, and the sanitizer's runtime refuses to come
    // after a preloaded library: in a sanitizer build only the pictures are compared.
    GTEST_SKIP() << "the captions driver cannot be preloaded into a sanitizer build";
#endif
    // The built program's first page on a device not yet enrolled, and its picture.
    std::filesystem::create_directories(pasta / "dados");
    std::filesystem::create_directories(pasta / "tmp");
    const auto ini = pasta / "ColetorKelm.ini";
    std::ofstream(ini) << "[data]\nfolder = " << (pasta / "dados").string()
                       << "\n[database]\npassword = " << testPassword()
                       << "\n[server]\nuser = ADMIN\npassword = " << testPassword() << "\n";
    const QString legendas = QString::fromStdString((pasta / "legendas-do-programa.txt").string());
    QProcessEnvironment doPrograma = ambiente;
    doPrograma.insert(QStringLiteral("COLETOR_SETTINGS"), QString::fromStdString(ini.string()));
    // A temporary folder of its own: the single-instance guard of another run never meets this one.
    doPrograma.insert(QStringLiteral("TMPDIR"), QString::fromStdString((pasta / "tmp").string()));
    doPrograma.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(COLETOR_DRIVER_LEGENDAS));
    doPrograma.insert(QStringLiteral("COLETOR_LEGENDAS"), legendas);
    QProcess programa;
    programa.setProcessEnvironment(doPrograma);
    programa.setProcessChannelMode(QProcess::MergedChannels);
    programa.start(QStringLiteral(COLETOR_PROGRAMA), {});
    ASSERT_TRUE(programa.waitForFinished(kPrazoMs));
    EXPECT_EQ(programa.exitCode(), 0) << programa.readAll().toStdString();

    const auto doProgramaPorPagina = legendasPorImagem(legendas);
    ASSERT_EQ(doProgramaPorPagina.count(QStringLiteral("TbConfig")), 1u) << programa.readAll().toStdString();
    ASSERT_EQ(dasImagens.count(QStringLiteral("principal_config")), 1u);
    EXPECT_EQ(dasImagens.at(QStringLiteral("principal_config")).toStdString(),
              doProgramaPorPagina.at(QStringLiteral("TbConfig")).toStdString());
}
