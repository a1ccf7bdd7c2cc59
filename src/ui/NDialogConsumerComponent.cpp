/*
 * Runs the dialog box: its text, how much of it is revealed, the selected option and the timed
 * transitions between states. SetProvider opens it; Tick then counts the timers down and reveals
 * characters. AdvanceDialog completes the page, turns to the overflow or asks the provider for the
 * next dialog, and starts the close when there is none. Closing has two steps: BeginCloseDialog
 * empties the box, and Tick calls EndCloseDialog once the transition has run out. The provider is
 * held as a handle and resolved at each use, so a null result must be expected.
 */
#include "ui/NDialogConsumerComponent.h"

#include <SDL.h>

#include <algorithm>

#include "audio/NAudioInterface.h"
#include "audio/NAudioMgr.h"
#include "core/NEntity.h"
#include "entity/NLogicCore.h"
#include "input/NInputHandler.h"
#include "presentation/NRenderableComponent.h"
#include "ui/NDialogBackdrop.h"
#include "ui/NDialogHost.h"
#include "ui/NDialogProviderComponent.h"

const NComponentTableRow NDialogConsumerComponent::CreationRow{&NComponentTableRow::Handle<NDialogConsumerComponent>,
                                                               {"DialogConsumer"}};

namespace
{
const NHashedString DialogBackdropName("Dialog Backdrop");
const NHashedString DialogTimeDilation("DialogTimeDilation");

int ClampInt(int value, int low, int high)
{
	return value < low ? low : (value > high ? high : value);
}

bool IsSpace(const NString& text)
{
	return text == " ";
}

// The backdrop's renderable component, or null when the game has no "Dialog Backdrop".
NRenderableComponent* BackdropRenderables()
{
	NEntity* backdrop = NDialogHost::CallGetNamedEntity(DialogBackdropName);
	return backdrop != nullptr ? backdrop->GetComponent<NRenderableComponent>() : nullptr;
}
} // namespace

NDialogConsumerComponent::NDialogConsumerComponent(EEnforcement) : NSerialComponent(EEnforcement_None)
{
	PromptControl.group = NHashedString("Menus");
	PromptControl.control = NHashedString("Accept");
	PromptControl.brackets = true;
}

NDialogConsumerComponent::~NDialogConsumerComponent()
{
	// A box destroyed while open must leave neither its panels visible nor its time factor in
	// force.
	if (NRenderableComponent* renderables = BackdropRenderables())
		renderables->SetVisibility(false);
	NDialogHost::CallSetTimeDilationFactor(DialogTimeDilation, 1.0f);
}

void NDialogConsumerComponent::ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings,
                                                   bool bFromSave)
{
	NDefinedComponent::ApplyDefinitionData(block, strings, bFromSave);
}

NHashedString NDialogConsumerComponent::GetSerialDataTag()
{
	static const NHashedString tag("DialogConsumer", false);
	return tag;
}

void NDialogConsumerComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

const NString& NDialogConsumerComponent::GetName() const
{
	static const NString empty("");
	return empty;
}

NDialogProviderComponent* NDialogConsumerComponent::GetProvider() const
{
	return Resolve<NDialogProviderComponent>(Provider.Get());
}

void NDialogConsumerComponent::ShowEntity(NEntity* entity, bool visible)
{
	if (entity == nullptr)
		return;
	if (NRenderableComponent* renderables = entity->GetComponent<NRenderableComponent>())
		renderables->SetVisibility(visible);
}

void NDialogConsumerComponent::StartTransition(int32_t kind)
{
	// A negative lock means unlocked, so during a transition only TransitionTimer holds input
	// back. The duration of -1 marks it as not yet known, which makes IsAnimating compare contents
	// instead.
	InputLock = -1.0f;
	TransitionTimer = TransitionPlaceholder;
	TransitionDuration = -1.0f;
	TransitionKind = kind;
}

void NDialogConsumerComponent::SetProvider(NDialogProviderComponent* provider)
{
	Provider = provider != nullptr ? provider->GetHandle() : NHandle();
	NDialogProviderComponent* resolved = GetProvider();
	if (resolved == nullptr)
		return;
	MainText = resolved->dialogText;
	DescriptionText = resolved->descriptionText;
	DescriptionIcon = resolved->iconName;
	if (!resolved->characterName.IsEmpty())
		MainText = resolved->characterName + ":\n" + MainText;
	RevealPosition = 0.0f;
	RevealedCount = 0;
	// A lone space counts as one character already revealed, so Tick plays no reveal sound and the
	// player need not skip anything.
	if (IsSpace(MainText))
	{
		RevealPosition = 1.0f;
		RevealedCount = 1;
	}
	StartTransition(Transition_Opening);
	// The link back to the box: dialog nodes use it as the other party of their actions and
	// queries.
	resolved->consumer = NRTTIBase::GetHandle();
	if (GetOptions().Count != 0)
	{
		SelectedOption = resolved->defaultOption;
		// The list starts two rows above the selection: option 5 gives 3. It is held back near the
		// end so that the rows stay filled, and at 0 for short lists.
		FirstVisibleOption = ClampInt(SelectedOption - 2, 0, std::max(GetNumOptions() - VisibleOptionRows, 0));
	}
	ClampSelection();
}

NUtilVector<DialogOption>& NDialogConsumerComponent::GetOptions()
{
	NDialogProviderComponent* provider = GetProvider();
	// The provider's options are withheld while more pages of the text wait and while the box
	// closes. OwnOptions stands in, as a reference must be returned.
	if (provider == nullptr || !OverflowText.IsEmpty() || bClosing)
		return OwnOptions;
	return provider->options;
}

int NDialogConsumerComponent::GetDefaultOption() const
{
	NDialogProviderComponent* provider = GetProvider();
	return provider != nullptr ? provider->defaultOption : 0;
}

// Counts the options that are not hidden: three with one hidden give 2. Unlike GetOptions it reads
// the provider directly, so pending pages and closing make no difference.
int NDialogConsumerComponent::GetNumOptions() const
{
	NDialogProviderComponent* provider = GetProvider();
	if (provider == nullptr)
		return 0;
	int count = 0;
	for (uint32_t i = 0; i < provider->options.Count; ++i)
	{
		const BaseNode* node = provider->options.Data[i].node;
		if (node == nullptr || node->GetType() != 2 || !static_cast<const OptionNode*>(node)->hidden)
			++count;
	}
	return count;
}

void NDialogConsumerComponent::CenterSelectedOption()
{
	FirstVisibleOption = ClampInt(SelectedOption - 2, 0, std::max(GetNumOptions() - VisibleOptionRows, 0));
}

void NDialogConsumerComponent::ClampSelection()
{
	// Drawing and the advance test index the options shown by these two: a "Default" on a hidden option,
	// or a selection restored from a loop whose options changed, must not point past them.
	const int shown = static_cast<int>(GetOptions().Count);
	if (shown == 0)
		return;
	const int visible = std::max(GetNumOptions(), 0);
	// With five options and one hidden the limit is 4 and the selection stays within 0 to 3. If
	// none is visible, the whole list is used so that the limit is not zero.
	const int limit = std::min(shown, visible > 0 ? visible : shown);
	SelectedOption = ClampInt(SelectedOption, 0, limit - 1);
	FirstVisibleOption = ClampInt(FirstVisibleOption, 0, std::max(limit - VisibleOptionRows, 0));
	if (SelectedOption < FirstVisibleOption || SelectedOption >= FirstVisibleOption + VisibleOptionRows)
		CenterSelectedOption();
}

bool NDialogConsumerComponent::MoveSelectedOption(int step)
{
	// MainText's length includes the overflow still to come, so the selection cannot move before
	// the last page is wholly revealed.
	if (RevealedCount < MainText.GetPercLength())
		return false;
	const int n = GetNumOptions();
	// Besides having nothing to select, a count of zero would keep the loops below from ending.
	if (n <= 0)
		return false;
	// Wraps round: with four options, one step up from 0 gives -1 and then 3.
	SelectedOption += step;
	while (SelectedOption < 0)
		SelectedOption += n;
	while (SelectedOption >= n)
		SelectedOption -= n;
	CenterSelectedOption();
	return true;
}

int32_t NDialogConsumerComponent::GetPageEnd() const
{
	// OverflowText is the tail of MainText that did not fit: with 120 characters and 40 of them
	// overflowing, the page ends at 80.
	return MainText.GetPercLength() - OverflowText.GetPercLength();
}

bool NDialogConsumerComponent::IsWhollyRevealed() const
{
	return RevealedCount >= MainText.GetPercLength();
}

bool NDialogConsumerComponent::CanAdvanceDialog() const
{
	// A lock of exactly 0 still holds; it ends once Tick has taken it below zero.
	if (TransitionTimer > 0.0f || InputLock >= 0.0f)
		return false;
	if (const NInputHandler* input = NInputHandler::Instance)
	{
		// With Alt held the press belongs to a key combination and must not turn the page.
		if (input->CurrentState.Keys[SDL_SCANCODE_LALT] != 0 || input->CurrentState.Keys[SDL_SCANCODE_RALT] != 0)
			return false;
	}
	// GetOptions is not const because it returns a writable list; here the list is only read.
	NDialogConsumerComponent* self = const_cast<NDialogConsumerComponent*>(this);
	const NUtilVector<DialogOption>& shown = self->GetOptions();
	if (shown.Count != 0)
	{
		if (SelectedOption < 0 || static_cast<uint32_t>(SelectedOption) >= shown.Count)
			return false;
		const BaseNode* node = shown.Data[SelectedOption].node;
		if (node != nullptr && node->GetType() == 2 && static_cast<const OptionNode*>(node)->noSelect)
			return false;
	}
	return true;
}

bool NDialogConsumerComponent::CanCloseDialog() const
{
	NDialogProviderComponent* provider = GetProvider();
	if (provider != nullptr && !provider->CanCloseDialog())
		return false;
	return !bClosing && TransitionTimer <= 0.0f && InputLock < 0.0f;
}

// One call does one stage: finish revealing the page, else show the overflow, else move the
// provider on. False means that the close has begun.
bool NDialogConsumerComponent::AdvanceDialog(bool rememberSelection)
{
	const int32_t pageEnd = GetPageEnd();
	if (RevealedCount < pageEnd)
	{
		RevealedCount = pageEnd;
		RevealPosition = static_cast<float>(pageEnd);
		NDialogHost::CallPlayDialogAudio(DialogCue_RevealDone);
		// The short lock keeps a quickly repeated press from also turning the page just completed.
		InputLock = RevealLockTime;
		return true;
	}
	if (!OverflowText.IsEmpty())
	{
		MainText = OverflowText;
		RevealPosition = 0.0f;
		RevealedCount = 0;
		OverflowText = NString("");
		StartTransition(Transition_Changing);
		PreviousPlacements = CurrentPlacements;
		CurrentPlacements.clear();
		return true;
	}
	// Moved before the provider is asked, so that a changing box and a closing one both have the
	// old panels to animate from.
	PreviousPlacements = CurrentPlacements;
	CurrentPlacements.clear();
	NDialogProviderComponent* provider = GetProvider();
	bool returnedFromTemplate = false;
	StackedTemplate restored;
	if (provider == nullptr ||
	    !provider->AdvanceDialog(SelectedOption, rememberSelection, returnedFromTemplate, restored, false, false))
	{
		BeginCloseDialog();
		return false;
	}
	MainText = provider->dialogText;
	DescriptionText = provider->descriptionText;
	DescriptionIcon = provider->iconName;
	RevealPosition = 0.0f;
	RevealedCount = 0;
	if (IsSpace(MainText))
	{
		RevealPosition = 1.0f;
		RevealedCount = 1;
	}
	StartTransition(Transition_Changing);
	if (returnedFromTemplate)
	{
		SelectedOption = restored.selected;
		FirstVisibleOption = restored.firstVisible;
		const int n = GetNumOptions();
		// The loop's options may have changed since the selection was saved. A list that started
		// within the last four is moved so that it ends with the last option.
		if (SelectedOption < n && FirstVisibleOption >= n - 4)
			FirstVisibleOption = std::max(n - VisibleOptionRows, 0);
		if (SelectedOption >= n)
		{
			// Keeps the selection on the same row when options are gone: with 3 left, a selection
			// of 5 and a top of 3 become 2 and 0.
			FirstVisibleOption = std::max(FirstVisibleOption + (n - 1) - SelectedOption, 0);
			SelectedOption = n - 1;
		}
	}
	else if (GetOptions().Count != 0)
	{
		SelectedOption = FirstVisibleOption = GetDefaultOption();
		CenterSelectedOption();
	}
	else
	{
		// No options: -1 stands for no selection and is what the provider gets at the next
		// advance.
		SelectedOption = -1;
		FirstVisibleOption = 0;
	}
	ClampSelection();
	return true;
}

void NDialogConsumerComponent::TryCloseDialog()
{
	NUtilVector<DialogOption>& shown = GetOptions();
	if (shown.Count != 0)
	{
		// A hidden last option is the answer for backing out. It is selected directly, as
		// MoveSelectedOption cannot reach it, and followed like a chosen one.
		const BaseNode* last = shown.Data[shown.Count - 1].node;
		if (last != nullptr && last->GetType() == 2 && static_cast<const OptionNode*>(last)->hidden)
		{
			SelectedOption = static_cast<int32_t>(shown.Count) - 1;
			(void)AdvanceDialog(false);
			return;
		}
	}
	NDialogProviderComponent* provider = GetProvider();
	const BaseNode* current = provider != nullptr ? provider->currentNode : nullptr;
	// Inside a template loop, leaving the dialog advances it instead of closing the box. Both
	// flags are tested because traversal turns unstack into unstacked.
	if (current != nullptr && current->GetType() == 4 &&
	    (static_cast<const DialogNode*>(current)->unstack || static_cast<const DialogNode*>(current)->unstacked))
	{
		(void)AdvanceDialog(false);
		return;
	}
	BeginCloseDialog();
}

void NDialogConsumerComponent::BeginCloseDialog()
{
	// Keeps Tick running although the text is now empty, and makes GetOptions withhold the
	// provider's options.
	bClosing = true;
	MainText = NString("");
	DescriptionText = NString("");
	DescriptionIcon = NString("");
	RevealPosition = 0.0f;
	RevealedCount = 0;
	OverflowText = NString("");
	StartTransition(Transition_Closing);
	// Coming from AdvanceDialog the placements have already been moved; copying the emptied map
	// would lose the panels to animate from.
	if (CurrentPlacements.Count != 0)
	{
		PreviousPlacements = CurrentPlacements;
		CurrentPlacements.clear();
	}
	if (NDialogProviderComponent* provider = GetProvider())
	{
		ShowEntity(provider->portraitEntity, false);
		ShowEntity(provider->itemIconEntity, false);
	}
}

void NDialogConsumerComponent::EndCloseDialog()
{
	bClosing = false;
	// Copied before the box is reset: the event and the deferred actions below still need both
	// handles.
	const NHandle providerHandle = Provider;
	const NHandle boxHandle = NRTTIBase::GetHandle();
	if (NRenderableComponent* renderables = BackdropRenderables())
		renderables->SetVisibility(false);
	// The box's state is reset before any event or action runs, so that a dialog opened by one of
	// them is not wiped afterwards.
	Provider = NHandle();
	MainText = NString("");
	DescriptionText = NString("");
	DescriptionIcon = NString("");
	OverflowText = NString("");
	RevealPosition = 0.0f;
	RevealedCount = 0;
	SelectedOption = -1;
	FirstVisibleOption = 0;
	StartTransition(Transition_None);
	ShownContent.clear();
	PreviousPlacements.clear();
	CurrentPlacements.clear();
	NDialogProviderComponent* provider = Resolve<NDialogProviderComponent>(providerHandle.Get());
	if (provider != nullptr)
	{
		// Loops left open by the close still own their clones.
		for (uint32_t i = 0; i < provider->templateStack.Count; ++i)
			delete provider->templateStack.Data[i].node;
		provider->templateStack.clear();
		provider->RunEvent(NHashedString("OnClosed"), providerHandle, boxHandle);
		provider->consumer = NHandle();
	}
	// An action may open a new dialog on this box and queue deferred actions of its own: run a detached
	// list so that those wait for their own close.
	NUtilVector<NString> actions = DeferredActions;
	DeferredActions.clear();
	for (uint32_t i = 0; i < actions.Count; ++i)
		NLogicCore::Action(actions.Data[i], providerHandle, boxHandle);
	if (provider != nullptr)
		OnDialogClosed(Owner);
}

void NDialogConsumerComponent::Tick()
{
	// An idle box does nothing. A closing one also has empty text but must go on until its
	// transition ends.
	if (MainText.IsEmpty() && !bClosing)
		return;
	const float frameTime = NDialogHost::CallGetEngineFrameTime();
	InputLock -= frameTime;
	TransitionTimer -= frameTime;
	if (TransitionTimer > 0.0f)
		return;
	if (bClosing)
	{
		EndCloseDialog();
		return;
	}
	NDialogProviderComponent* provider = GetProvider();
	// The portrait appears only after the transition, once the panels are in place.
	if (provider != nullptr)
		ShowEntity(provider->portraitEntity, true);
	const int32_t pageEnd = GetPageEnd();
	if (RevealedCount >= pageEnd)
		return;
	// The position keeps its fraction between frames: at 0.5 characters a frame, 4.5 shows four
	// characters and the next frame five.
	RevealPosition += RevealRate * frameTime;
	const int32_t n = static_cast<int32_t>(RevealPosition);
	if (n < pageEnd)
	{
		RevealedCount = n;
		NDialogHost::CallPlayDialogAudio(DialogCue_Reveal);
	}
	else
	{
		// Held at the page's end however long the frame was. The next tick returns above, so the
		// final cue plays once.
		RevealedCount = pageEnd;
		NDialogHost::CallPlayDialogAudio(DialogCue_RevealDone);
		InputLock = RevealLockTime;
	}
	// A name nobody registered plays nothing: only a returned sound gets the volume.
	if (NAudioInterface* sound = NAudioMgr::GetInstance()->PlaySound(NHashedString("Talky"), false))
		sound->SetVolume(0.65f);
}

bool NDialogConsumerComponent::IsAnimating(bool record, NHashedString key, const NString& content, bool keepUnchanged)
{
	if (!record)
		return TransitionTimer > 0.0f;
	if (TransitionTimer <= 0.0f)
	{
		// Outside a transition the content is remembered as what the panel shows, for comparison
		// during the next one.
		ShownContent[key] = content;
		return false;
	}
	if (TransitionDuration <= 0.0f || (keepUnchanged && TransitionKind == Transition_Changing))
	{
		// Only panels whose content differs animate. One with no remembered content counts as
		// changed unless its new content is empty too.
		const NString* shown = ShownContent(key);
		return shown == nullptr ? !content.IsEmpty() : *shown != content;
	}
	return true;
}
