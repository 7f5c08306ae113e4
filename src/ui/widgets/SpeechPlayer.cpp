/*
 * Plays the spoken form of a question on a thread of its own. Whether speech works is found out
 * once per process, in a state shared by every player: a missing voice first, then a missing
 * output device. A test fake can stand in for the device. Each player owns a thread and a worker.
 * speak() and stop() raise a shared request counter and queue work to that worker. The worker
 * drops any request that is no longer the latest, then synthesizes the word and feeds it to an
 * audio sink. It signals back when the sink first reads samples, or when the device fails, and a
 * failure makes speech unavailable for the whole process.
 */
#include "ui/widgets/SpeechPlayer.h"

#include "speech/SpokenText.h"
#include "speech/Synthesizer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QThread>

#include <chrono>
#include <functional>
#include <optional>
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
    // findOutOnce checks only while this is false; the fake's constructor and destructor clear it
    // so the next query checks again.
    bool checked = false;
    QString reason; // empty while speech is available
    // Set by takeMessageTurn, so only its first caller gets true.
    bool messageShown = false;
    std::optional<Device> fake;
    // Words queued for saying while the fake device is on, for tests to read.
    QStringList spoken;
    // Atomic because the worker raises it on the speech thread while tests read it on theirs.
    std::atomic<int> played{0};
};

SpeechState& speechState()
{
    // One state for the whole process, built on first use and shared by every player.
    static SpeechState state;
    return state;
}

void findOutOnce()
{
    SpeechState& s = speechState();
    if (s.checked)
        return;
    s.checked = true;
    // The voice is checked before the device, so a missing voice is reported even when no device
    // is found either.
    if (!Synthesizer().ready())
        s.reason = VoiceMissing;
    else if (s.fake ? *s.fake == Device::None : QMediaDevices::defaultAudioOutput().isNull())
        s.reason = NoDevice;
}

qint64 steadyNow()
{
    // Monotonic nanoseconds, so the handed timestamp is unaffected by changes to the wall clock.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The samples of one word, read by the sound output; says when it first
// takes some.
class SampleSource : public QBuffer
{
public:
    SampleSource(std::function<void()> onFirstRead, QObject* parent)
        : QBuffer(parent), m_onFirstRead(std::move(onFirstRead))
    {}

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        // std::exchange empties the callback before calling it, so it fires on the first read
        // only, however many reads follow.
        if (m_onFirstRead)
            std::exchange(m_onFirstRead, {})();
        return QBuffer::readData(data, maxSize);
    }

private:
    std::function<void()> m_onFirstRead;
};

} // namespace

// Lives on the player's thread: synthesizes a word and plays it. A request
// older than the latest one asked for is dropped, so pressing again while a
// word is being made or said goes straight to the new one.
class SpeechWorker : public QObject
{
    Q_OBJECT
public:
    // The counter is shared with the player: the player raises it and the worker only reads it.
    SpeechWorker(std::shared_ptr<std::atomic<quint64>> latestRequest, const QAudioDevice& device,
                 std::optional<Device> fake)
        : m_latestRequest(std::move(latestRequest)), m_device(device), m_fake(fake)
    {}
    ~SpeechWorker() override { silence(); }

    void say(quint64 request, const QString& spoken)
    {
        // Checked both before and after synthesis, which takes time. With requests 3 and 4 queued,
        // say(3) finds the counter at 4 and returns without synthesizing.
        if (stale(request))
            return;
        // The previous word is cut off before the new one is made.
        silence();
        const SpokenAudio audio = m_voice.speak(spoken.toStdString());
        if (audio.empty() || stale(request))
            return;
        // With the fake, nothing is played: a failing fake reports failure, and any other fake
        // counts the word and reports it handed at once.
        if (m_fake) {
            if (*m_fake == Device::Failing) {
                emit failed(DeviceFailed);
                return;
            }
            ++speechState().played;
            emit handed(steadyNow());
            return;
        }
        play(audio);
    }

    // Cuts off the word being said, dropping what the device still holds.
    void silence()
    {
        if (!m_sink)
            return;
        // reset drops what the device still holds. The sink is deleted before the source it reads
        // from.
        m_sink->reset();
        m_sink->stop();
        delete m_sink;
        m_sink = nullptr;
        delete m_source;
        m_source = nullptr;
    }

signals:
    void handed(qint64 steadyNanoseconds);
    void failed(const QString& reason);

private:
    // stop() and the player's destructor also raise the counter, so every queued request becomes
    // stale.
    bool stale(quint64 request) const { return request != m_latestRequest->load(); }

    void play(const SpokenAudio& audio)
    {
        // Mono, signed 16-bit, at the synthesizer's rate. The byte count is the sample count times
        // the element size.
        QAudioFormat format;
        format.setSampleRate(audio.sampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        // Handed fires when the sink first pulls samples, that is, when playback really begins
        // rather than when it is queued.
        m_source = new SampleSource([this] { emit handed(steadyNow()); }, this);
        m_source->setData(reinterpret_cast<const char*>(audio.samples.data()),
                          static_cast<qsizetype>(audio.samples.size() * sizeof(audio.samples[0])));
        m_source->open(QIODevice::ReadOnly);
        m_sink = new QAudioSink(m_device, format, this);
        // Reports failures that surface later, when the sink stops. m_sink is tested because
        // silence() nulls it.
        connect(m_sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (state == QAudio::StoppedState && m_sink && isFailure(m_sink->error()))
                emit failed(DeviceFailed);
        });
        m_sink->start(m_source);
        // Catches a device that fails at once on start.
        if (isFailure(m_sink->error()))
            emit failed(DeviceFailed);
    }

    static bool isFailure(QAudio::Error error)
    {
        // UnderrunError is left out: running out of samples is how a word ends.
        return error == QAudio::OpenError || error == QAudio::IOError || error == QAudio::FatalError;
    }

    std::shared_ptr<std::atomic<quint64>> m_latestRequest;
    QAudioDevice m_device;
    std::optional<Device> m_fake;
    Synthesizer m_voice;
    QAudioSink* m_sink = nullptr;
    SampleSource* m_source = nullptr;
};

SpeechPlayer::SpeechPlayer(QObject* parent)
    : QObject(parent), m_latestRequest(std::make_shared<std::atomic<quint64>>(0))
{
    // With speech unavailable, no thread or worker is made, so speak() and stop() do nothing.
    if (!available())
        return;
    const SpeechState& s = speechState();
    m_thread = new QThread(this);
    m_thread->setObjectName(QStringLiteral("speech"));
    // The worker has no parent, so it can move to the thread. It is deleted there once the thread
    // finishes.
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
    // The worker goes with its thread, and the word being said with it.
    ++*m_latestRequest;
    m_thread->quit();
    m_thread->wait();
}

bool SpeechPlayer::available()
{
    findOutOnce();
    // Cached after the first check, but deviceFailed can set a reason later, turning this false
    // for every player.
    return speechState().reason.isEmpty();
}

QString SpeechPlayer::unavailableReason()
{
    findOutOnce();
    return speechState().reason;
}

// The old value comes back, so the result is true only for the first caller since start or since
// the fake was reset.
bool SpeechPlayer::takeMessageTurn() { return !std::exchange(speechState().messageShown, true); }

bool SpeechPlayer::hasSpeech(const QString& question) { return !spokenText(question.toStdString()).empty(); }

void SpeechPlayer::speak(const QString& question)
{
    if (!m_worker || !available())
        return;
    const QString spoken = QString::fromStdString(spokenText(question.toStdString()));
    if (spoken.isEmpty())
        return;
    // Recorded here on the caller's thread, before the request is queued.
    if (speechState().fake)
        speechState().spoken << spoken;
    // The new number makes every earlier queued request stale.
    const quint64 request = ++*m_latestRequest;
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, request, spoken] { worker->say(request, spoken); }, Qt::QueuedConnection);
}

void SpeechPlayer::stop()
{
    if (!m_worker)
        return;
    ++*m_latestRequest;
    // Queued, so the sink is touched only on the worker's own thread.
    QMetaObject::invokeMethod(m_worker, &SpeechWorker::silence, Qt::QueuedConnection);
}

void SpeechPlayer::deviceFailed(const QString& reason)
{
    SpeechState& s = speechState();
    // The first failure wins, so becameUnavailable is emitted once per process, not once per
    // player.
    if (!s.reason.isEmpty())
        return; // said already, by this player or another
    s.reason = reason;
    emit becameUnavailable();
}

SpeechPlayer::FakeDeviceForTesting::FakeDeviceForTesting(Device device)
{
    SpeechState& s = speechState();
    // Resets everything, so the next available() checks again against the fake device.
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
