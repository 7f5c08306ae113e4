#include "ui/speech/SpeechPlayer.h"

#include "speech/SpokenText.h"
#include "speech/Synthesizer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <optional>
#include <span>
#include <utility>

namespace {

using Device = SpeechPlayer::FakeDeviceForTesting::Device;

const QString NoDevice = QStringLiteral("サウンドデバイスが見つかりません。");
const QString DeviceFailed = QStringLiteral("サウンドデバイスで音声を再生できません。");
const QString VoiceMissing = QStringLiteral("英語の音声（Flite の cmu_us_slt）が見つかりません。");

// What the run found out about speech. Used on the window's thread only,
// but for the count of words played on the fake device.
struct SpeechState
{
    bool checked = false;
    QString reason; // empty while speech is available
    bool messageShown = false;
    std::optional<Device> fake;
    QStringList spoken;
    std::atomic<int> played{0};
};

SpeechState& speechState()
{
    static SpeechState state;
    return state;
}

void findOutOnce()
{
    SpeechState& s = speechState();
    if (s.checked)
        return;
    s.checked = true;
    if (!Synthesizer().ready())
        s.reason = VoiceMissing;
    else if (s.fake ? *s.fake == Device::None : QMediaDevices::defaultAudioOutput().isNull())
        s.reason = NoDevice;
}

qint64 steadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// Lives on the player's thread: makes a word and plays it while it is being
// made, the first piece handed to the device as soon as the voice has it. A
// request older than the latest one asked for is dropped, even half made, so
// pressing again while a word is being made or said goes straight to the new
// one.
class SpeechWorker : public QObject
{
    Q_OBJECT
public:
    SpeechWorker(std::shared_ptr<std::atomic<quint64>> latestRequest, const QAudioDevice& device,
                 std::optional<Device> fake)
        : m_latestRequest(std::move(latestRequest)), m_device(device), m_fake(fake)
    {
        m_feedTimer.setInterval(10);
        connect(&m_feedTimer, &QTimer::timeout, this, &SpeechWorker::feed);
    }
    ~SpeechWorker() override { silence(); }

    void say(quint64 request, const QString& spoken)
    {
        if (stale(request))
            return;
        silence();
        m_voice.speak(spoken.toStdString(), [this, request](std::span<const std::int16_t> samples, int sampleRate) {
            if (stale(request))
                return false;
            if (!m_started && !start(sampleRate))
                return false;
            m_pending.append(reinterpret_cast<const char*>(samples.data()),
                             static_cast<qsizetype>(samples.size_bytes()));
            feed();
            return true;
        });
    }

    // Cuts off the word being said, dropping what the device still holds.
    void silence()
    {
        m_feedTimer.stop();
        m_pending.clear();
        m_started = false;
        m_handed = false;
        if (!m_sink)
            return;
        m_sink->reset();
        m_sink->stop();
        delete m_sink;
        m_sink = nullptr;
        m_output = nullptr;
    }

signals:
    void handed(qint64 steadyNanoseconds);
    void failed(const QString& reason);

private:
    bool stale(quint64 request) const { return request != m_latestRequest->load(); }

    // Opens the output for a word; false when the device failed.
    bool start(int sampleRate)
    {
        m_started = true;
        if (m_fake) {
            if (*m_fake == Device::Failing) {
                emit failed(DeviceFailed);
                return false;
            }
            ++speechState().played;
            return true;
        }
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        m_sink = new QAudioSink(m_device, format, this);
        connect(m_sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (state == QAudio::StoppedState && m_sink && isFailure(m_sink->error()))
                emit failed(DeviceFailed);
        });
        m_output = m_sink->start();
        if (!m_output || isFailure(m_sink->error())) {
            emit failed(DeviceFailed);
            return false;
        }
        return true;
    }

    // Hands the device what it takes of the samples made so far; the rest
    // waits for the next turn of the timer.
    void feed()
    {
        if (m_fake) {
            m_pending.clear();
            handedOnce();
            return;
        }
        if (!m_output)
            return;
        const qint64 written = m_output->write(m_pending);
        if (written > 0) {
            handedOnce();
            m_pending.remove(0, written);
        }
        if (m_pending.isEmpty())
            m_feedTimer.stop();
        else if (!m_feedTimer.isActive())
            m_feedTimer.start();
    }

    void handedOnce()
    {
        if (!std::exchange(m_handed, true))
            emit handed(steadyNow());
    }

    static bool isFailure(QAudio::Error error)
    {
        return error == QAudio::OpenError || error == QAudio::IOError || error == QAudio::FatalError;
    }

    std::shared_ptr<std::atomic<quint64>> m_latestRequest;
    QAudioDevice m_device;
    std::optional<Device> m_fake;
    Synthesizer m_voice;
    QAudioSink* m_sink = nullptr;
    QIODevice* m_output = nullptr; // the sink's, while it plays
    QByteArray m_pending;          // made, not yet taken by the device
    QTimer m_feedTimer{this};      // a child, so it moves to the thread with the worker
    bool m_started = false;
    bool m_handed = false;
};

SpeechPlayer::SpeechPlayer(QObject* parent)
    : QObject(parent), m_latestRequest(std::make_shared<std::atomic<quint64>>(0))
{
    if (!available())
        return;
    const SpeechState& s = speechState();
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("speech"));
    m_worker = new SpeechWorker(m_latestRequest, s.fake ? QAudioDevice() : QMediaDevices::defaultAudioOutput(), s.fake);
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &SpeechWorker::handed, this, &SpeechPlayer::firstBufferHanded);
    connect(m_worker, &SpeechWorker::failed, this, &SpeechPlayer::deviceFailed);
    m_thread->start();
}

SpeechPlayer::~SpeechPlayer()
{
    if (!m_thread)
        return;
    // Silenced on its own thread while that still runs its events: the sound
    // output cannot be taken down once the thread is ending. The worker then
    // goes with its thread.
    ++*m_latestRequest;
    QMetaObject::invokeMethod(m_worker, &SpeechWorker::silence, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
}

bool SpeechPlayer::available()
{
    findOutOnce();
    return speechState().reason.isEmpty();
}

QString SpeechPlayer::unavailableReason()
{
    findOutOnce();
    return speechState().reason;
}

bool SpeechPlayer::takeMessageTurn() { return !std::exchange(speechState().messageShown, true); }

bool SpeechPlayer::hasSpeech(const QString& question) { return !spokenText(question.toStdString()).empty(); }

void SpeechPlayer::speak(const QString& question)
{
    if (!m_worker || !available())
        return;
    const QString spoken = QString::fromStdString(spokenText(question.toStdString()));
    if (spoken.isEmpty())
        return;
    if (speechState().fake)
        speechState().spoken << spoken;
    const quint64 request = ++*m_latestRequest;
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, request, spoken] { worker->say(request, spoken); }, Qt::QueuedConnection);
}

void SpeechPlayer::stop()
{
    if (!m_worker)
        return;
    ++*m_latestRequest;
    QMetaObject::invokeMethod(m_worker, &SpeechWorker::silence, Qt::QueuedConnection);
}

void SpeechPlayer::deviceFailed(const QString& reason)
{
    SpeechState& s = speechState();
    if (!s.reason.isEmpty())
        return; // said already, by this player or another
    s.reason = reason;
    emit becameUnavailable();
}

SpeechPlayer::FakeDeviceForTesting::FakeDeviceForTesting(Device device)
{
    SpeechState& s = speechState();
    s.checked = false;
    s.reason.clear();
    s.messageShown = false;
    s.fake = device;
    s.spoken.clear();
    s.played = 0;
}

SpeechPlayer::FakeDeviceForTesting::~FakeDeviceForTesting()
{
    SpeechState& s = speechState();
    s.checked = false;
    s.reason.clear();
    s.messageShown = false;
    s.fake.reset();
    s.spoken.clear();
}

QStringList SpeechPlayer::FakeDeviceForTesting::spoken() { return speechState().spoken; }

int SpeechPlayer::FakeDeviceForTesting::played() { return speechState().played; }

#include "SpeechPlayer.moc"
