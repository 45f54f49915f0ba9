// LiveListed<Record>: every object of Record alive is on one list, copies
// included, so that a reload can find all the records made from one file of
// the archive and load them again in place. A record joins the list at its
// head when it is made and leaves it when it goes; assignment copies the
// record's contents and keeps both links.
//
//   class Mesh : public LiveListed<Mesh> { ... };
//   for (Mesh* mesh = Mesh::firstLive(); mesh; mesh = mesh->nextLive) ...
//
// Not thread-safe: records are made and destroyed on the thread that loads.
#pragma once

template <class Record>
class LiveListed {
 public:
  Record* nextLive = nullptr;
  Record* previousLive = nullptr;

  static Record* firstLive() { return head; }

 protected:
  LiveListed() { join(); }
  LiveListed(const LiveListed&) { join(); }
  LiveListed& operator=(const LiveListed&) { return *this; }
  ~LiveListed() {
    if (previousLive) previousLive->nextLive = nextLive;
    if (nextLive) nextLive->previousLive = previousLive;
    if (head == self()) head = nextLive;
  }

 private:
  Record* self() { return static_cast<Record*>(this); }
  void join() {
    nextLive = head;
    if (nextLive) nextLive->previousLive = self();
    head = self();
  }
  // Constant-initialised, so globals made before any dynamic initialisation
  // are listed too.
  static inline Record* head = nullptr;
};
