#include "toolkit/Som.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMediaDevices>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <cstdint>
#include <utility>

namespace {

// The time the sound thread is given to close the audio device when the application ends.
constexpr int kFimMs = 1000;

std::uint32_t numero(const QByteArray& bytes, qsizetype at, int size)
{
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(bytes.at(at + i));
    return v;
}

// A RIFF wave of integer PCM (8, 16 or 32 bits) or 32-bit floats: its format and its samples; false when
// the bytes are no such wave.
bool leOnda(const QByteArray& onda, QAudioFormat& formato, QByteArray& amostras)
{
    if (onda.size() < 12 || !onda.startsWith("RIFF") || onda.mid(8, 4) != "WAVE")
        return false;
    bool temFormato = false;
    for (qsizetype at = 12; at + 8 <= onda.size();) {
        const QByteArray id = onda.mid(at, 4);
        const qsizetype tamanho = numero(onda, at + 4, 4);
        const qsizetype corpo = at + 8;
        if (tamanho > onda.size() - corpo)
            return false;
        if (id == "fmt " && tamanho >= 16) {
            const std::uint32_t tipo = numero(onda, corpo, 2);
            const int canais = static_cast<int>(numero(onda, corpo + 2, 2));
            const int taxa = static_cast<int>(numero(onda, corpo + 4, 4));
            const std::uint32_t bits = numero(onda, corpo + 14, 2);
            if (canais <= 0 || taxa <= 0)
                return false;
            formato.setChannelCount(canais);
            formato.setSampleRate(taxa);
            if (tipo == 1 && bits == 8)
                formato.setSampleFormat(QAudioFormat::UInt8);
            else if (tipo == 1 && bits == 16)
                formato.setSampleFormat(QAudioFormat::Int16);
            else if (tipo == 1 && bits == 32)
                formato.setSampleFormat(QAudioFormat::Int32);
            else if (tipo == 3 && bits == 32)
                formato.setSampleFormat(QAudioFormat::Float);
            else
                return false;
            temFormato = true;
        } else if (id == "data") {
            if (!temFormato)
                return false;
            amostras = onda.mid(corpo, tamanho);
            return true;
        }
        at = corpo + tamanho + (tamanho & 1);
    }
    return false;
}

QByteArray leFonte(const QUrl& fonte)
{
    const QString caminho =
        fonte.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + fonte.path() : fonte.toLocalFile();
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return arquivo.readAll();
}

// The sound thread's player: it lives on that thread, and everything it does happens there.
class Reprodutor : public QObject {
public:
    void toca(const QUrl& fonte, const std::shared_ptr<std::atomic<TSom::Estado>>& estado)
    {
        para();
        QAudioFormat formato;
        QByteArray amostras;
        if (!leOnda(leFonte(fonte), formato, amostras)) {
            estado->store(TSom::Estado::Invalido);
            return;
        }
        estado->store(TSom::Estado::Lido);
        const QAudioDevice saida = QMediaDevices::defaultAudioOutput();
        if (saida.isNull() || !saida.isFormatSupported(formato))
            return;  // no device that plays it: the sound goes unheard
        amostras_ = amostras;
        buffer_.setData(amostras_);
        if (!buffer_.open(QIODevice::ReadOnly))
            return;
        saida_ = new QAudioSink(saida, formato, this);
        saida_->start(&buffer_);
    }

    void para()
    {
        if (saida_) {
            saida_->stop();
            delete saida_;
        }
        buffer_.close();
    }

    ~Reprodutor() override { para(); }

private:
    QPointer<QAudioSink> saida_;
    QByteArray amostras_;
    QBuffer buffer_;
};

// The sound thread with its player, started with the first sound.
struct LinhaDoSom {
    QThread* thread = nullptr;
    Reprodutor* reprodutor = nullptr;
    bool encerrada = false;  // the application has ended: no sound thread starts again
};

LinhaDoSom& linha()
{
    static LinhaDoSom l;
    return l;
}

// When the application ends: the player closes its device on its thread, which is given a moment to end;
// a thread that does not end in time (a device that does not let go) is left to the process's end.
void encerra()
{
    LinhaDoSom& l = linha();
    l.encerrada = true;
    if (!l.thread)
        return;
    QThread* thread = std::exchange(l.thread, nullptr);
    Reprodutor* reprodutor = std::exchange(l.reprodutor, nullptr);
    // Deleted as its thread ends, on that thread.
    QMetaObject::invokeMethod(reprodutor, [reprodutor] {
        reprodutor->deleteLater();
        QThread::currentThread()->quit();
    });
    if (thread->wait(QDeadlineTimer(kFimMs)))
        delete thread;
}

Reprodutor* reprodutor()
{
    LinhaDoSom& l = linha();
    if (l.encerrada)
        return nullptr;
    if (!l.thread) {
        l.thread = new QThread;
        l.thread->setObjectName(QStringLiteral("Som"));
        l.reprodutor = new Reprodutor;
        l.reprodutor->moveToThread(l.thread);
        l.thread->start(QThread::LowPriority);
        qAddPostRoutine(encerra);
    }
    return l.reprodutor;
}

}  // namespace

TSom::TSom(QObject* parent) : QObject(parent), estado_(std::make_shared<std::atomic<Estado>>(Estado::Nenhum)) {}

TSom::~TSom() = default;

void TSom::Toca(const QUrl& fonte)
{
    fonte_ = fonte;
    // A state of its own for each sound: what the thread tells of an earlier one never reaches it.
    estado_ = std::make_shared<std::atomic<Estado>>(Estado::Pendente);
    if (Reprodutor* r = reprodutor())
        QMetaObject::invokeMethod(r, [r, fonte, estado = estado_] { r->toca(fonte, estado); });
}

void TSom::Para()
{
    estado_ = std::make_shared<std::atomic<Estado>>(Estado::Nenhum);
    if (Reprodutor* r = linha().reprodutor)
        QMetaObject::invokeMethod(r, [r] { r->para(); });
}

TSom::Estado TSom::EstadoAtual() const { return estado_->load(); }
