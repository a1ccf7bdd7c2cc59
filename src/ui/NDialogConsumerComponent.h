#pragma once

#include <cstdint>

#include "core/NDelegate.h"
#include "core/NHandle.h"
#include "core/NVector.h"
#include "entity/NDefinitionApplicator.h"
#include "entity/NSerialComponent.h"
#include "input/NCachedControlString.h"
#include "ui/NDialogComponent.h"

class NDialogProviderComponent;
class NEntity;
class NFont;

// The dialog box: shows the current node of a provider's dialog, reveals its text at 64 characters a
// second, moves through its options and runs the open, change and close transitions of its panels
// over the "Dialog Backdrop" entity. While it shows text or closes, game time stands still through
// the time-dilation factor "DialogTimeDilation". Saves nothing. Main thread only; the player drives
// it: input in its fixed step, Tick then Render once per rendered frame.
class NDialogConsumerComponent : public NSerialComponent
{
	NRTTI_DECLARE(NDialogConsumerComponent, NSerialComponent)

public:
	enum ETransitionKind : int32_t
	{
		Transition_None = 0,
		Transition_Opening = 1,
		Transition_Changing = 2,
		Transition_Closing = 3,
	};
	// Characters revealed per second.
	static constexpr float RevealRate = 64.0f;
	// Seconds the box refuses to advance or close after a page became wholly shown.
	static constexpr float RevealLockTime = 0.1f;
	// Timer value of a transition whose duration the next drawn frame computes.
	static constexpr float TransitionPlaceholder = 60.0f;
	// Option rows the box shows at once.
	static constexpr int32_t VisibleOptionRows = 5;

	explicit NDialogConsumerComponent(EEnforcement);
	// Hides the backdrop and sets "DialogTimeDilation" back to 1.
	~NDialogConsumerComponent() override;

	// Only the events.
	void ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings, bool bFromSave) override;
	// "DialogConsumer".
	NHashedString GetSerialDataTag() override;
	// Writes nothing.
	void CollateSerialData(NDefFileNode& block, NUtilVector<NString>& strings) override;

	// Attaches and opens provider's current node; a null provider only clears the handle.
	void SetProvider(NDialogProviderComponent* provider);
	// Completes the page, turns it, or follows the selected option; false when the dialog ended (the box
	// then closes).
	bool AdvanceDialog(bool rememberSelection);
	bool CanAdvanceDialog() const;
	bool CanCloseDialog() const;
	// The player's close request: a hidden last option answers it, an unstacking node advances, else
	// the box closes.
	void TryCloseDialog();
	void BeginCloseDialog();
	// Finishes closing: "OnClosed", the deferred actions (on a detached list), then the closed delegate.
	void EndCloseDialog();
	// Once per rendered frame, before Render.
	void Tick();
	// Lays out and draws the panels; once per rendered frame, after Tick.
	void Render();

	// The options shown: the provider's, or an empty list without a provider, before the last page or
	// while closing.
	NUtilVector<DialogOption>& GetOptions();
	int GetDefaultOption() const;
	// The provider's options that are not hidden.
	int GetNumOptions() const;
	// Moves the selection by step, wrapping; false while the text reveals or without options.
	bool MoveSelectedOption(int step);
	void CenterSelectedOption();
	// Whether content for key is to be held back while a transition runs (record: store it when shown).
	bool IsAnimating(bool record, NHashedString key, const NString& content, bool keepUnchanged);
	// Always empty.
	const NString& GetName() const;

	// Layout steps of one panel (panel space pixels).
	void DrawPanel(const DialogPanelInfo& panel);
	NVec2 MeasureContent(const DialogPanelInfo& panel, const NVec2& maxSize, NVec2& textSize);
	DialogPlacement ArrangePanel(const DialogPanelInfo& panel, const NVec2& contentSize);
	void DrawContent(const DialogPanelInfo& panel, const NVec2& textSize, const DialogPlacement& placement);

	// The provider the handle designates, or null.
	NDialogProviderComponent* GetProvider() const;
	// Perceived characters of the page shown now.
	int32_t GetPageEnd() const;
	// Whether the whole main text has been revealed (the last page, fully shown).
	bool IsWhollyRevealed() const;

	// The engine's creation-table row: "DialogConsumer".
	static const NComponentTableRow CreationRow;

	NUtilMap<NString, NHashedString> ShownContent;
	NDelegate<VOID_TYPE, NEntity*> OnDialogClosed;
	NHandle Provider;
	NString MainText;
	NString DescriptionText;
	NString DescriptionIcon;
	float RevealPosition = 0.0f;
	int32_t RevealedCount = 0;
	NString OverflowText;
	int32_t SelectedOption = -1;
	int32_t FirstVisibleOption = 0;
	bool bClosing = false;
	NUtilVector<DialogOption> OwnOptions;
	NUtilVector<NString> DeferredActions;
	NCachedControlString PromptControl;
	float InputLock = -1.0f;
	float TransitionTimer = TransitionPlaceholder;
	float TransitionDuration = -1.0f;
	int32_t TransitionKind = Transition_None;
	NUtilMap<DialogPlacement, NHashedString> PreviousPlacements;
	NUtilMap<DialogPlacement, NHashedString> CurrentPlacements;

private:
	// Starts a transition of kind.
	void StartTransition(int32_t kind);
	// Keeps the selection and the first visible row inside the options shown.
	void ClampSelection();
	// Animates the backdrop's placements during a transition.
	void AnimatePlacements();
	// Shows or hides an entity's renderables (nothing for null).
	static void ShowEntity(NEntity* entity, bool visible);
};
