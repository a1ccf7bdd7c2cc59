#pragma once

// The last step of the program; the constructor does all the work: deletes every engine singleton
// that exists, in a fixed order (the save store first, the thread tagger last), then quits SDL, which
// also destroys the windows still open. Singletons made after it (by a late GetInstance) stay. Every
// other thread must have ended. The framework creates it, keeps it in Instance and deletes it at once.
class NShutdown
{
public:
	NShutdown();

	static NShutdown* Instance;

	// Test hook: when set, called with the singleton's class name just before each one is deleted.
	typedef void (*StepObserver)(const char* singletonName);
	static StepObserver Observer;
};
