/*
 * Runs one class: its code, seed, mode, pupils and their counts, kept on disk through a
 * ClassJournal that appends to the class's file and keeps a separate state file. Construction
 * either begins a new file or takes up a resumable one and recounts from its lines. join and toss
 * check their requests in a fixed order and answer through a Reply callback, and each answer waits
 * in m_waiting until onWritten reports its journal ticket written, so a pupil never sees a token
 * or result the disk lacks. onFailed pauses the class and refuses the waiting answers;
 * setPaused(false) resumes the journal and recounts from the file.
 */
#include "classroom/classsession.h"

#include "classroom/classfile.h"
#include "classroom/classjournal.h"
#include "classroom/classstate.h"
#include "classroom/pupilname.h"
#include "engine/durablefile.h"
#include "engine/splitmix64.h"
#include "engine/wholefile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

ClassSession::ClassSession(ClassSessionOptions options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    // Without a supplied clock, the wall clock's milliseconds since the epoch are used.
    if (!m_options.now)
        m_options.now = [] { return QDateTime::currentMSecsSinceEpoch(); };
    m_port = m_options.port;
    // An empty path means there is no class to take up.
    const QString resumable = resumableClassFile(m_options.folder, m_options.now());
    if (resumable.isEmpty())
        begin();
    else
        takeUp(resumable);
    // With no journal, begin or takeUp stored a problem; nothing is written and no journal signals
    // are connected.
    if (!m_journal)
        return;
    connect(m_journal.get(), &ClassJournal::written, this, &ClassSession::onWritten);
    connect(m_journal.get(), &ClassJournal::failed, this, &ClassSession::onFailed);
    // The state file is written at once, so even a new class has its port and pupils list on disk.
    keepState();
}

ClassSession::~ClassSession() = default;

void ClassSession::begin()
{
    m_code = newClassCode();
    // The seed goes into the file's opening, so recount can replay the same stream.
    m_seed = freshSeed();
    m_generator = Xoshiro256StarStar::fromSeed(m_seed);
    const qint64 now = m_options.now();
    // A first run's folder, made to last before the class's file goes in it.
    makeFolderDurably(m_options.folder);
    // Two classes begun within the same second: the later takes the next free second's name.
    QString path;
    // The name of now's second is tried first, then now + 1 s, now + 2 s and so on, until no file
    // has it.
    for (int second = 0; path.isEmpty() || QFileInfo::exists(path); ++second)
        path = QDir(m_options.folder).filePath(classFileName(QDateTime::fromMSecsSinceEpoch(now + 1000 * second)));
    QString why;
    if (!writeWholeFile(path, classFileOpening({m_code, m_seed, m_mode, now}), &why)) {
        // No journal is made; the problem holds the native path and the reason on two lines.
        m_problem = QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + why;
        return;
    }
    m_filePath = path;
    m_journal = std::make_unique<ClassJournal>(path, classStatePath(path));
}

// A class that the teacher's game lost (a crash, a kill, a power cut) goes on
// with the same code, and its pupils come back with their tokens to the
// counts that the file holds.
void ClassSession::takeUp(const QString &path)
{
    if (!cutTornLastLine(path)) {
        m_problem = QDir::toNativeSeparators(path);
        return;
    }
    const ClassRecord record = readClassFile(path);
    m_code = record.opening.code;
    m_seed = record.opening.seed;
    m_mode = record.mode;
    QString why;
    if (const auto state = readClassState(classStatePath(path), &why)) {
        // A port of 0 in the state keeps the port from the options.
        if (state->port != 0)
            m_port = state->port;
        m_paused = state->paused;
        for (const ClassPupilState &pupil : state->pupils) {
            // Pupils are added in the state's order, so their numbers match the state; removed
            // ones are then taken out of the tally.
            const int number = addPupil(pupil.name, pupil.tokenDigest);
            if (pupil.removed)
                m_tally.remove(number);
        }
    } else {
        // Without a readable state no tokens are known; recount still rebuilds the pupils from the
        // names in the toss lines.
        m_resumeNote = QDir::toNativeSeparators(classStatePath(path)) + QStringLiteral("\r\n") + why;
    }
    m_filePath = path;
    m_resumed = true;
    m_journal = std::make_unique<ClassJournal>(path, classStatePath(path));
    recount(record);
}

// The counts and the coin's place in its stream, from the file: after a
// take-up, and after a write that failed, whose tosses never reached the pupils.
void ClassSession::recount(const ClassRecord &record)
{
    // Removal flags are saved first because the new tally starts with nobody removed.
    QList<bool> removed;
    for (int pupil = 0; pupil < m_tally.pupilCount(); ++pupil)
        removed.append(m_tally.isRemoved(pupil));
    m_tally = ClassTally();
    // Names are added again in m_pupils order so every pupil keeps its number.
    for (const Pupil &pupil : std::as_const(m_pupils))
        m_tally.addPupil(pupil.name);
    // The generator is reseeded and advanced once per simulated toss in the file, so the next draw
    // continues the stream where the file left it.
    m_generator = Xoshiro256StarStar::fromSeed(m_seed);
    for (const ClassTossLine &line : record.tosses) {
        int pupil = m_byName.value(line.pupil, -1);
        if (pupil < 0) {
            pupil = addPupil(line.pupil, {}); // their token was lost with the state
            removed.append(false);
        }
        if (line.coin == ClassMode::Virtual)
            m_generator.next();
        // The tally gets the time in whole seconds for the toss and in milliseconds alongside.
        m_tally.count(pupil, PlayedToss{line.utcMs / 1000, line.guess, line.side, line.right()}, line.utcMs);
    }
    // Removals written in the file also count, even when the state did not hold them.
    for (const QString &name : record.removed) {
        if (m_byName.contains(name))
            removed[m_byName.value(name)] = true;
    }
    for (int pupil = 0; pupil < removed.size(); ++pupil) {
        if (removed.at(pupil))
            m_tally.remove(pupil);
    }
}

int ClassSession::addPupil(const QString &name, const QString &tokenDigest)
{
    // m_pupils and the tally are appended together, so a pupil's index is the same in both.
    const int pupil = m_tally.addPupil(name);
    m_pupils.append(Pupil{name, tokenDigest, {}, {}});
    m_byName.insert(name, pupil);
    // An empty digest is never indexed, so a pupil without one cannot come back by token.
    if (!tokenDigest.isEmpty())
        m_byDigest.insert(tokenDigest, pupil);
    return pupil;
}

QString ClassSession::text(const char *key) const
{
    // An empty string when no text function was given.
    return m_options.text ? m_options.text(QLatin1String(key)) : QString();
}

void ClassSession::refuse(const Reply &reply, Refusal reason) const
{
    reply(refusalFrame(reason));
}

QString ClassSession::refusalFrame(Refusal reason) const
{
    // The keys are indexed by the Refusal value, so their order must match the enum's.
    static const char *const keys[] = {"ErreurCode",  "ErreurPlein", "ErreurNom",     "ErreurRythme",
                                       "ErreurMode",  "ErreurPause", "ErreurMauvais", "ErreurRetire"};
    return errorFrame(reason, text(keys[int(reason)]));
}

QString ClassSession::welcomeOf(int pupil) const
{
    return welcomeFrame(m_pupils.at(pupil).token, m_pupils.at(pupil).name, m_mode, m_tally.counts(pupil));
}

int ClassSession::pupilsIn() const
{
    int in = 0;
    for (int pupil = 0; pupil < m_tally.pupilCount(); ++pupil)
        in += m_tally.isRemoved(pupil) ? 0 : 1;
    return in;
}

int ClassSession::join(const JoinRequest &request, const QString &address, const Reply &reply)
{
    if (!isOpen()) {
        refuse(reply, Refusal::Paused);
        return -1;
    }
    const qint64 now = m_options.now();
    // A wrong code is counted against the address, which m_gate may then lock.
    if (typedClassCode(request.code) != m_code) {
        m_gate.countWrongCode(address, now);
        refuse(reply, Refusal::Code);
        return -1;
    }
    // A pupil already in the class comes back with their token, even from
    // an address that wrong codes have locked.
    const int known = request.token ? m_byDigest.value(tokenDigestOf(*request.token), -1) : -1;
    if (known >= 0 && m_tally.isRemoved(known)) {
        refuse(reply, Refusal::Removed);
        return -1;
    }
    if (known >= 0) {
        m_pupils[known].token = *request.token;
        // The welcome waits for everything appended so far to be written, rather than for a new
        // write.
        afterWrites(m_journal->lastTicket(), reply, welcomeOf(known));
        emit changed();
        return known;
    }
    if (m_gate.isLocked(address, now)) {
        refuse(reply, Refusal::Code);
        return -1;
    }
    if (m_ended || m_writeFailed) {
        refuse(reply, Refusal::Paused);
        return -1;
    }
    const auto name = request.name ? pupilNameFrom(*request.name) : std::nullopt;
    if (!name) {
        refuse(reply, Refusal::Name);
        return -1;
    }
    // Removed pupils do not count towards the limit.
    if (pupilsIn() >= m_options.maxPupils) {
        refuse(reply, Refusal::Full);
        return -1;
    }
    const QString token = newPupilToken();
    const auto taken = [this](const QString &candidate) { return m_byName.contains(candidate); };
    // A name already taken is replaced by uniquePupilName; the state stores only the token's
    // digest.
    const int pupil = addPupil(uniquePupilName(*name, taken), tokenDigestOf(token));
    m_pupils[pupil].token = token;
    // The token goes out only once the state that knows it is on disk.
    afterWrites(keepState(), reply, welcomeOf(pupil));
    emit changed();
    // The returned number is the connection's pupil; -1 means refused.
    return pupil;
}

void ClassSession::toss(int pupil, const TossRequest &request, const Reply &reply)
{
    if (pupil < 0 || pupil >= m_pupils.size()) {
        refuse(reply, Refusal::Bad);
        return;
    }
    if (m_tally.isRemoved(pupil)) {
        refuse(reply, Refusal::Removed);
        return;
    }
    const qint64 now = m_options.now();
    // The rate allowance is taken before the pause and mode checks, so refused tosses also use it
    // up.
    if (!m_pupils[pupil].rate.take(now)) {
        refuse(reply, Refusal::Rate);
        return;
    }
    if (!isOpen() || m_paused || m_ended || m_writeFailed) {
        refuse(reply, Refusal::Paused);
        return;
    }
    // Real mode needs the pupil's own side and simulated mode forbids it.
    if ((m_mode == ClassMode::Real) != request.side.has_value()) {
        refuse(reply, Refusal::Mode);
        return;
    }
    // Drawing only for simulated tosses advances the generator once per such toss, as recount
    // replays it.
    const CoinSide side = request.side ? *request.side : draw();
    const bool right = request.guess == side;
    // Counted before the write lands; if the write fails, the recount on resume drops it.
    m_tally.count(pupil, PlayedToss{now / 1000, request.guess, side, right}, now);
    const quint64 ticket =
        m_journal->append(classTossText({now, m_pupils.at(pupil).name, request.guess, side, m_mode}));
    afterWrites(ticket, reply, resultFrame(side, right, m_tally.counts(pupil)));
    emit changed();
}

CoinSide ClassSession::draw()
{
    // The threshold is computed once, on the first draw.
    static const quint64 threshold = faceThreshold(FairPercentFace);
    return isFace(m_generator.next(), threshold) ? CoinSide::Face : CoinSide::Pile;
}

void ClassSession::afterWrites(quint64 ticket, const Reply &reply, const QString &frame)
{
    // A ticket not yet written queues the answer; otherwise it goes out at once.
    if (ticket > m_writtenTicket) {
        m_waiting.append({ticket, reply, frame});
        return;
    }
    send(reply, frame);
}

void ClassSession::send(const Reply &reply, const QString &frame)
{
    // When an answer hook is set, it receives the reply as a callable instead of the reply being
    // called here.
    if (m_answerHook)
        m_answerHook([reply, frame] { reply(frame); });
    else
        reply(frame);
}

QList<ClassSession::Waiting> ClassSession::takeWaitingThrough(quint64 ticket)
{
    qsizetype through = 0;
    // Only a leading run is taken, so this relies on waiting entries being in ticket order.
    // Waiting tickets 3, 4 and 7 with 5 written take 3 and 4 and keep 7.
    while (through < m_waiting.size() && m_waiting.at(through).ticket <= ticket)
        ++through;
    const QList<Waiting> taken = m_waiting.first(through);
    m_waiting.remove(0, through);
    return taken;
}

void ClassSession::onWritten(quint64 ticket)
{
    // A late report of an older ticket never moves the written mark back.
    m_writtenTicket = std::max(m_writtenTicket, ticket);
    for (const Waiting &waiting : takeWaitingThrough(m_writtenTicket))
        send(waiting.reply, waiting.frame);
}

// The tosses that did not reach the disk are not counted, and their pupils
// hear that the class is paused; the teacher hears why.
void ClassSession::onFailed(quint64 ticket, const QString &path, const QString &why)
{
    // Only the first failure tells the teacher; later ones just refuse what was waiting.
    const bool first = !std::exchange(m_writeFailed, true);
    m_paused = true;
    for (const Waiting &waiting : takeWaitingThrough(ticket))
        refuse(waiting.reply, Refusal::Paused);
    if (first) {
        emit writeFailed(QDir::toNativeSeparators(path), why);
        emit changed();
    }
}

quint64 ClassSession::keepState()
{
    // Without a journal, ticket 0 is returned.
    if (!m_journal)
        return 0;
    // The state holds the port, the pause and, per pupil, the token's digest, name and removal,
    // never the token itself.
    ClassState state{m_port, m_paused, {}};
    for (int pupil = 0; pupil < m_pupils.size(); ++pupil)
        state.pupils.append({m_pupils.at(pupil).tokenDigest, m_pupils.at(pupil).name, m_tally.isRemoved(pupil)});
    return m_journal->keepState(classStateText(state));
}

void ClassSession::setListeningPort(quint16 port)
{
    // Written only when the port actually changes.
    if (std::exchange(m_port, port) != port)
        keepState();
}

void ClassSession::setMode(ClassMode mode)
{
    if (!isOpen() || m_ended || std::exchange(m_mode, mode) == mode)
        return;
    // The mode line lets recount tell later simulated tosses from real ones; modeChanged makes the
    // server resend welcomes.
    m_journal->append(classModeText(mode));
    emit modeChanged();
    emit changed();
}

void ClassSession::setPaused(bool paused)
{
    if (!isOpen() || m_ended)
        return;
    if (!paused && m_writeFailed) {
        // The teacher made room or mended the disk: the file says what counts.
        for (const Waiting &waiting : std::exchange(m_waiting, {}))
            refuse(waiting.reply, Refusal::Paused);
        // If the journal cannot resume, the class stays failed and the teacher hears it again,
        // with an empty reason.
        if (!m_journal->resume()) {
            emit writeFailed(QDir::toNativeSeparators(m_filePath), QString());
            return;
        }
        // Everything already in the journal counts as written; the recount then drops counts whose
        // tosses never landed.
        m_writtenTicket = m_journal->lastTicket();
        m_writeFailed = false;
        recount(readClassFile(m_filePath));
    }
    if (std::exchange(m_paused, paused) != paused)
        keepState();
    emit changed();
}

void ClassSession::removePupil(int pupil)
{
    if (!isOpen() || pupil < 0 || pupil >= m_pupils.size() || m_tally.isRemoved(pupil))
        return;
    m_tally.remove(pupil);
    // The removal goes into the file and the state; pupilRemoved makes the server close the
    // pupil's connections.
    m_journal->append(classRemovedText(m_pupils.at(pupil).name, m_options.now()));
    keepState();
    emit pupilRemoved(pupil);
    emit changed();
}

void ClassSession::end()
{
    // The exchange makes a second call do nothing.
    if (!isOpen() || std::exchange(m_ended, true))
        return;
    m_journal->append(classEndedText(m_options.now()));
    m_journal->finish();
    // ended makes the server stop listening and close every connection.
    emit ended();
    emit changed();
}
