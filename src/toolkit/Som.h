#pragma once

#include <QObject>
#include <QUrl>

#include <atomic>
#include <memory>

// The player of the program's feedback sounds. Whatever a sound needs that can wait (reading its wave,
// looking for the audio device, opening it, writing to it) happens on the program's one sound thread, never
// on the main thread: Toca returns at once, and a missing or hung audio device, or a wave that cannot be read,
// only leaves the sound unheard. One sound plays at a time: a new one cuts the one playing. The sound thread
// starts with the first sound; when the application ends, it is given a moment to close the device, and the
// program ends without it when the device does not let go. Main thread only.
class TSom : public QObject {
    Q_OBJECT
public:
    // What became of the sound asked for last.
    enum class Estado {
        Nenhum,    // none asked for yet, or stopped
        Pendente,  // on its way to the sound thread
        Lido,      // its wave read whole: playing, or unheard for want of an audio device
        Invalido,  // no wave could be read from it
    };

    explicit TSom(QObject* parent = nullptr);
    ~TSom() override;

    // Plays the wave (a local file or a "qrc:" resource), cutting the sound playing.
    void Toca(const QUrl& fonte);
    // Stops the sound playing.
    void Para();
    // The sound asked for last (empty before the first).
    QUrl Fonte() const { return fonte_; }
    Estado EstadoAtual() const;

private:
    QUrl fonte_;
    std::shared_ptr<std::atomic<Estado>> estado_;
};
