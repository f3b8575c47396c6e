# Every instruction form the decoder knows, in the decoder's own assembly syntax.
# The test assembles this file with the MIPS cross assembler, decodes each word and
# expects the decoder's text to be the source line (or the text after "# expect:").
	.set noreorder
	.set noat
	.set nomacro
	.set gp=64
	.text
	.globl _start
_start:
L_80001000:
	addiu $sp, $sp, -0x18
	addi $v0, $a0, 0x7fff
	slti $t0, $t1, -0x8000
	sltiu $t2, $t3, 0x1
	andi $a0, $a1, 0xffff
	ori $s0, $s1, 0x0
	xori $s2, $s3, 0x8000
	lui $at, 0x8001
	daddi $t4, $t5, -0x1
	daddiu $t6, $t7, 0x10
	ldl $t8, 0x7($t9)
	ldr $t8, 0x0($t9)
	lb $k0, -0x1($k1)
	lh $gp, 0x2($sp)
	lwl $fp, 0x3($ra)
	lw $ra, 0x14($sp)
	lbu $v1, 0x0($a2)
	lhu $a3, 0x6($a0)
	lwr $v0, 0x0($v1)
	lwu $v0, 0x4($v1)
	sb $a0, 0x1($a1)
	sh $a0, 0x2($a1)
	swl $a0, 0x3($a1)
	sw $ra, 0x14($sp)
	sdl $a0, 0x0($a1)
	sdr $a0, 0x7($a1)
	swr $a0, 0x0($a1)
	cache 0x10, 0x4($a0)
	ll $t0, 0x0($a0)
	lwc1 $f0, 0x8($a0)
	lwc2 $5, 0x4($a0)
	lld $t0, 0x8($a0)
	ldc1 $f2, -0x8($sp)
	ldc2 $5, -0x4($a0)
	ld $s0, 0x10($sp)
	sc $t0, 0x0($a0)
	swc1 $f31, 0x0($a0)
	swc2 $3, 0x0($a0)
	scd $t0, 0x8($a0)
	sdc1 $f4, 0x18($sp)
	sdc2 $3, 0x8($a0)
	sd $s0, 0x10($sp)
	sll $a0, $a1, 31
	srl $a0, $a1, 1
	sra $a0, $a1, 4
	sllv $a0, $a1, $a2
	srlv $a0, $a1, $a2
	srav $a0, $a1, $a2
	jr $ra
	jalr $t9
	jalr $a0, $t9
	syscall 0x5
	break 0x7
	break 0x7, 0x3
	sync
	mfhi $v0
	mthi $a0
	mflo $v1
	mtlo $a1
	dsllv $a0, $a1, $a2
	dsrlv $a0, $a1, $a2
	dsrav $a0, $a1, $a2
	mult $a0, $a1
	multu $a0, $a1
	div $zero, $a0, $a1 # expect: div $a0, $a1
	divu $zero, $a0, $a1 # expect: divu $a0, $a1
	dmult $a0, $a1
	dmultu $a0, $a1
	ddiv $zero, $a0, $a1 # expect: ddiv $a0, $a1
	ddivu $zero, $a0, $a1 # expect: ddivu $a0, $a1
	add $v0, $a0, $a1
	addu $v0, $a0, $zero
	sub $v0, $a0, $a1
	subu $v0, $zero, $a1
	and $v0, $a0, $a1
	or $v0, $a0, $zero
	xor $v0, $a0, $a1
	nor $v0, $a0, $zero
	slt $v0, $a0, $a1
	sltu $v0, $a0, $a1
	dadd $v0, $a0, $a1
	daddu $v0, $a0, $a1
	dsub $v0, $a0, $a1
	dsubu $v0, $a0, $a1
	tge $a0, $a1
	tgeu $a0, $a1, 0x7
	tlt $a0, $a1
	tltu $a0, $a1
	teq $a0, $a1
	tne $a0, $a1
	dsll $a0, $a1, 3
	dsrl $a0, $a1, 3
	dsra $a0, $a1, 3
	dsll32 $a0, $a1, 0
	dsrl32 $a0, $a1, 31
	dsra32 $a0, $a1, 1
	tgei $a0, 0x5
	tgeiu $a0, 0x5
	tlti $a0, -0x5
	tltiu $a0, 0x5
	teqi $a0, 0x0
	tnei $a0, 0x5
	mfc0 $t0, $12
	dmfc0 $t0, $12
	mtc0 $t0, $12
	dmtc0 $t0, $14
	tlbr
	tlbwi
	tlbwr
	tlbp
	eret
	mfc1 $t0, $f1
	dmfc1 $t0, $f2
	cfc1 $t0, $31
	mtc1 $t0, $f3
	dmtc1 $t0, $f4
	ctc1 $t0, $31
	mfc2 $t0, $5
	dmfc2 $t0, $5
	cfc2 $t0, $5
	mtc2 $t0, $5
	dmtc2 $t0, $5
	ctc2 $t0, $5
	add.s $f0, $f2, $f4
	sub.s $f0, $f2, $f4
	mul.s $f0, $f2, $f4
	div.s $f0, $f2, $f4
	sqrt.s $f6, $f8
	abs.s $f6, $f8
	mov.s $f6, $f8
	neg.s $f6, $f8
	round.l.s $f6, $f8
	trunc.l.s $f6, $f8
	ceil.l.s $f6, $f8
	floor.l.s $f6, $f8
	round.w.s $f6, $f8
	trunc.w.s $f6, $f8
	ceil.w.s $f6, $f8
	floor.w.s $f6, $f8
	cvt.w.s $f6, $f8
	cvt.l.s $f6, $f8
	cvt.d.s $f6, $f8
	c.f.s $f12, $f14
	c.un.s $f12, $f14
	c.eq.s $f12, $f14
	c.ueq.s $f12, $f14
	c.olt.s $f12, $f14
	c.ult.s $f12, $f14
	c.ole.s $f12, $f14
	c.ule.s $f12, $f14
	c.sf.s $f12, $f14
	c.ngle.s $f12, $f14
	c.seq.s $f12, $f14
	c.ngl.s $f12, $f14
	c.lt.s $f12, $f14
	c.nge.s $f12, $f14
	c.le.s $f12, $f14
	c.ngt.s $f12, $f14
	add.d $f0, $f2, $f4
	sub.d $f0, $f2, $f4
	mul.d $f0, $f2, $f4
	div.d $f0, $f2, $f4
	sqrt.d $f6, $f8
	abs.d $f6, $f8
	mov.d $f6, $f8
	neg.d $f6, $f8
	round.l.d $f6, $f8
	trunc.l.d $f6, $f8
	ceil.l.d $f6, $f8
	floor.l.d $f6, $f8
	round.w.d $f6, $f8
	trunc.w.d $f6, $f8
	ceil.w.d $f6, $f8
	floor.w.d $f6, $f8
	cvt.w.d $f6, $f8
	cvt.l.d $f6, $f8
	cvt.s.d $f6, $f8
	c.f.d $f12, $f14
	c.un.d $f12, $f14
	c.eq.d $f12, $f14
	c.ueq.d $f12, $f14
	c.olt.d $f12, $f14
	c.ult.d $f12, $f14
	c.ole.d $f12, $f14
	c.ule.d $f12, $f14
	c.sf.d $f12, $f14
	c.ngle.d $f12, $f14
	c.seq.d $f12, $f14
	c.ngl.d $f12, $f14
	c.lt.d $f12, $f14
	c.nge.d $f12, $f14
	c.le.d $f12, $f14
	c.ngt.d $f12, $f14
	cvt.s.w $f0, $f2
	cvt.d.w $f0, $f2
	cvt.s.l $f0, $f2
	cvt.d.l $f0, $f2
	.set mips4
	movz $a0, $a1, $a2
	movn $a0, $a1, $a2
	pref 0x1, 0x4($a0)
	.set mips3
# Branches and jumps name their targets by label, the label named after its address.
	beq $a0, $a1, L_80001000
	bne $a0, $zero, L_80001000
	blez $a0, L_80001000
	bgtz $a0, L_80001000
	beql $zero, $zero, L_80001000
	bnel $a0, $a1, L_80001000
	blezl $a0, L_80001000
	bgtzl $a0, L_80001000
	bltz $a0, L_80001000
	bgez $a0, L_80001000
	bltzl $a0, L_80001000
	bgezl $a0, L_80001000
	bltzal $a0, L_80001000
	bgezal $zero, L_80001000
	bltzall $a0, L_80001000
	bgezall $a0, L_80001000
	bc1f L_80001000
	bc1t L_80001000
	bc1fl L_80001000
	bc1tl L_80001000
	j L_80001000
	jal L_80001000
	beq $zero, $zero, L_80001000
