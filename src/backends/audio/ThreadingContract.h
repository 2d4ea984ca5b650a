#pragma once
// The threads of the audio backend and what each may touch. Every class of
// this folder follows it; read it before changing any of them.
//
// Threads
//   UI thread      every platform::MediaDevice call; opens files (a decoder's
//                  constructor probes on this thread) and the output.
//   poll thread    AudioMediaDevice's own, awake while playing, every
//                  500 ms: stops the output once the end has been heard and
//                  looks for an output when it was lost, soon at first, then
//                  every 4th poll at most (AudioMediaDevice::poll);
//                  every 500 ms for a while after playing stops, to close
//                  the output at once when it was lost, or when it has
//                  stayed idle (its thread would write silence on and on).
//   decode thread  DecodeThread's: Decoder::seek/read, SampleQueue::push and
//                  markEnd. It never takes the device's lock.
//   output thread  the sound library's callback (PulseOutput's main-loop
//                  thread, SDL's thread, or the test's own for the null
//                  output): AudioSource::render and ready, that is
//                  SampleQueue::fill and ready and OutputGain::apply,
//                  nothing else.
//
// Locks, in the only order they may be taken
//   1. AudioMediaDevice::mutex_   outputOpen_, format_, queueFormat_, decoder_,
//                                 estimatedLengthMs_, state_, idleSince_, failure_,
//                                 reopens_,
//                                 waiting_, the retry counts, reopening_, and
//                                 every call on the AudioOutput object (so
//                                 the outputs' own fields and NullOutput's
//                                 controls). UI and poll threads only. One
//                                 exception: the poll opens a lost output with
//                                 the lock released and reopening_ set; every
//                                 call that may touch the output waits until it
//                                 is clear (lockForOutput), the getters do not.
//   2. the output's device lock   SDL holds it around every callback;
//                                 AudioOutput::start/pause/close take it.
//                                 PulseOutput's is its main loop's lock,
//                                 held by that thread around every callback:
//                                 PulseOutput's fields the callback reads.
//   3. SampleQueue::mutex_        every field of the queue. Held only for a
//                                 copy of samples in or out: no decoding, no
//                                 allocation, no wait with it held (push
//                                 waits on the condition, which releases it).
//   DecodeThread::Shared::mutex   the next job, the current source and the
//                                 exit flag; taken alone, never with another.
//   FfmpegPlugin::mutex_          the plug-in's library and factory, while a
//                                 decoder is opened (UI thread, under 1 or
//                                 alone for the length-only device).
//   Lock-free, read on the output thread: OutputGain's level, the Feed's
//   channel count and the outputs' time of the last callback (atomics).
//   Each decoder's cancelled_ is atomic too: cancel() may come from any thread.
//
// So the callback can wait only on the queue's lock, which the decode thread
// holds for one memcpy at most; getters (position, length, mode) read under
// the device's lock and change nothing: what changes state is poll().
//
// Generations: every seek, new file and close bumps the queue's generation;
// samples pushed for an older one are refused, so nothing stale is heard.
//
// Shutdown: the poll thread is joined first, then the output is closed (no
// more callbacks), then the decode thread is asked to stop and the current
// decoder cancelled; if it still blocks after a moment it is detached, and
// what it uses (queue, decoder) is shared, so it can finish on its own.
